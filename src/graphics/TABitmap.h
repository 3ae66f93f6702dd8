#pragma once

// The engine's image: 32 bits per pixel in blue, green, red, fourth-byte order.

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace kelvane {

class TABitmap {
public:
    TABitmap() = default;
    TABitmap(int32_t width, int32_t height) { SetSize32(width, height); }

    // Resizes to width × height; new pixels are zero.
    void SetSize32(int32_t width, int32_t height);
    bool HasImage() const { return width_ > 0 && height_ > 0; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Stride() const { return width_ * 4; }
    uint8_t* Row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * Stride(); }
    const uint8_t* Row(int32_t y) const {
        return pixels_.data() + static_cast<size_t>(y) * Stride();
    }

    // Fills every pixel with the colour, fourth byte included.
    void Fill(uint8_t blue, uint8_t green, uint8_t red, uint8_t fourth = 0);
    PixelView View() const { return {pixels_.data(), width_, height_, Stride()}; }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace kelvane
