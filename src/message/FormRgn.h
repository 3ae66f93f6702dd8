#pragma once

// The shape of the floating message window, made from a picture: every pixel that is not of
// the transparent colour belongs to it, except row 0 and column 0, which never do.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Platform.h"

namespace kelvane {

class FormRgn {
public:
    // Blue, green and red of the colour that lies outside the region.
    void SetTransparentColor(uint8_t blue, uint8_t green, uint8_t red);

    // Replaces the region with the union of the picture's opaque runs: one rectangle per
    // maximal run on each row from 1 on, rows with the same runs joined into one band.
    void BuildRegion(const PixelView& picture);

    // The rectangles of the last region built, top to bottom, left to right; nothing before.
    const std::optional<std::vector<Rect>>& Region() const { return region_; }

private:
    bool Transparent(const uint8_t* pixel) const;

    uint8_t blue_ = 0;
    uint8_t green_ = 0;
    uint8_t red_ = 0;
    std::optional<std::vector<Rect>> region_;
};

}  // namespace kelvane
