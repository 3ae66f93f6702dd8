#include "graphics/TABitmap.h"

namespace kelvane {

void TABitmap::SetSize32(int32_t width, int32_t height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

void TABitmap::Fill(uint8_t blue, uint8_t green, uint8_t red, uint8_t fourth) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = blue;
        pixels_[i + 1] = green;
        pixels_[i + 2] = red;
        pixels_[i + 3] = fourth;
    }
}

}  // namespace kelvane
