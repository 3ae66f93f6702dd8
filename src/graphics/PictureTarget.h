#pragma once

// Where the picture decoders put their rows: a region of an image, clipped to it.

#include <cstdint>
#include <span>
#include <string>

#include "graphics/TABitmap.h"

namespace kelvane {

// Pictures beyond these sizes are taken as damaged headers; no game picture comes near them.
constexpr int64_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;

// Why a picture of width × height is refused, or empty when it is acceptable.
std::string PictureSizeProblem(int64_t width, int64_t height);

class PictureTarget {
public:
    PictureTarget(TABitmap& image, int32_t x, int32_t y);

    // Takes the decoded picture's size; false with the reason when it is refused.
    bool Start(int64_t width, int64_t height, std::string& problem);
    // Draws picture row `row`: `step` bytes per pixel, blue, green and red first.
    void PutRow(int64_t row, const uint8_t* pixels, int32_t step);

    // The size Start took: the whole picture, before clipping; 0 before Start.
    int64_t PictureWidth() const { return width_; }
    int64_t PictureHeight() const { return height_; }

private:
    TABitmap& image_;
    int64_t x_;
    int64_t y_;
    int64_t width_ = 0;
    int64_t height_ = 0;
    int64_t firstColumn_ = 0;  // the picture's columns that land on the image
    int64_t endColumn_ = 0;
};

// One decoder per format: draws onto the target; false with the reason on damaged data.
bool DecodeBmp(std::span<const uint8_t> bytes, PictureTarget& target, std::string& problem);
bool DecodePng(std::span<const uint8_t> bytes, PictureTarget& target, std::string& problem);
bool DecodeJpeg(std::span<const uint8_t> bytes, PictureTarget& target, std::string& problem);

}  // namespace kelvane
