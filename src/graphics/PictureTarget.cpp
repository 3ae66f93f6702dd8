/*
 * Checks a picture's size against the limits and draws decoded rows into an image at an offset,
 * keeping only the columns and rows that land on the image.
 */
#include "graphics/PictureTarget.h"

#include <algorithm>

namespace kelvane {

std::string PictureSizeProblem(int64_t width, int64_t height) {
    std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) return "picture of no size (" + size + ")";
    // For example, 5000 x 5000 passes the side check, but its 25,000,000 pixels exceed the
    // 16,777,216 limit.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
        return "picture too large (" + size + ")";
    }
    return {};
}

PictureTarget::PictureTarget(TABitmap& image, int32_t x, int32_t y) : image_(image), x_(x), y_(y) {
    // Forcing 32 bits here lets PutRow always write 4 bytes per pixel.
    image_.Force32();
}

bool PictureTarget::Start(int64_t width, int64_t height, std::string& problem) {
    problem = PictureSizeProblem(width, height);
    if (!problem.empty()) return false;
    width_ = width;
    height_ = height;
    // On an 800-wide image, x = 600 with width 400 gives columns 0 to 200, and x = -100 starts at
    // column 100.
    firstColumn_ = std::clamp<int64_t>(-x_, 0, width);
    endColumn_ = std::clamp<int64_t>(image_.Width() - x_, firstColumn_, width);
    return true;
}

void PictureTarget::PutRow(int64_t row, const uint8_t* pixels, int32_t step) {
    int64_t y = y_ + row;
    if (row < 0 || row >= height_ || y < 0 || y >= image_.Height()) return;
    uint8_t* to = image_.Row(static_cast<int32_t>(y));
    for (int64_t c = firstColumn_; c < endColumn_; ++c) {
        const uint8_t* from = pixels + c * step;
        uint8_t* p = to + (x_ + c) * 4;
        p[0] = from[0];
        p[1] = from[1];
        p[2] = from[2];
        p[3] = 0;
    }
}

}  // namespace kelvane
