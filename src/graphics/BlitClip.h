#pragma once

// The rectangle of a draw from one image onto another, and its clipping.

#include <cstdint>

namespace kelvane {

struct BlitRect {
    int32_t dstX = 0;
    int32_t dstY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t srcX = 0;
    int32_t srcY = 0;
};

// Clips the rectangle against a destination of width × height, moving the source position
// along with the destination's. False when nothing is left to draw.
bool ClipToDest(BlitRect& rect, int32_t width, int32_t height);

// Cuts off what lies outside a source of width × height, so that no pixel is read outside it.
// A caller that keeps its rectangle inside the source sees no change.
bool ClipToSource(BlitRect& rect, int32_t width, int32_t height);

}  // namespace kelvane
