/*
 * Slow per-pixel versions of the fade, alpha and rule blends, plus random images and rule maps to
 * test the fast versions on. ForEachPixel clips the rectangle, FadeBytes, AlphaBytes and RuleBytes
 * apply one formula to one 4-byte pixel, and RefFade, RefAlpha and RefRule join the two after
 * rejecting images without pixels and clamping their arguments. A test copies a destination, draws
 * into one copy with the fast code and into the other with these, then compares the bytes.
 */
#pragma once

// Plain per-byte versions of the blends, written straight from their formulas, for the fast
// ones to be compared with; and random images to compare them on.

#include <algorithm>
#include <cstdint>
#include <random>

#include "graphics/TABitmap.h"

namespace kelvane::test {

// Every byte of each row up to Stride is random, the fourth byte of each pixel included.
inline TABitmap RandomImage(std::mt19937& rng, int32_t width, int32_t height) {
    TABitmap image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t i = 0; i < image.Stride(); ++i) image.Row(y)[i] = static_cast<uint8_t>(rng());
    }
    return image;
}

inline TABitmap RandomRuleMap(std::mt19937& rng, int32_t width, int32_t height) {
    TABitmap map;
    RandomImage(rng, width, height).ExtractRuleMap(map);
    return map;
}

struct Area {
    int32_t dstX, dstY, width, height, srcX, srcY;
};

// Calls pixel(srcX, srcY, dstX, dstY) for each pixel an operation draws: the rectangle
// clipped against the destination step by step, and only where the source has a pixel.
template <typename Pixel>
void ForEachPixel(Area a, const TABitmap& src, const TABitmap& dst, Pixel pixel) {
    // Widening to 64 bits keeps dx + w and the source shifts from overflowing at the ends of the
    // int32 range.
    int64_t dx = a.dstX, dy = a.dstY, w = a.width, h = a.height, sx = a.srcX, sy = a.srcY;
    if ((dx < 0 && dx + w <= 0) || (dy < 0 && dy + h <= 0)) return;
    if (dx >= dst.Width() || dy >= dst.Height()) return;
    // A left overhang shortens the run and moves the source start by the same amount: dx −10, w
    // 100 becomes dx 0, w 90, sx + 10.
    if (dx < 0) w -= -dx, sx += -dx, dx = 0;
    if (dx + w > dst.Width()) w = dst.Width() - dx;
    if (dy < 0) h -= -dy, sy += -dy, dy = 0;
    if (dy + h > dst.Height()) h = dst.Height() - dy;
    for (int64_t r = 0; r < h; ++r) {
        for (int64_t i = 0; i < w; ++i) {
            int64_t x = sx + i, y = sy + r;
            // Pixels off the source are skipped one by one without shifting the rest, so each
            // destination column stays at dx + i.
            if (x < 0 || y < 0 || x >= src.Width() || y >= src.Height()) continue;
            pixel(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(dx + i),
                  static_cast<int32_t>(dy + r));
        }
    }
}

inline uint8_t* PixelAt(TABitmap& image, int32_t x, int32_t y) {
    return image.Row(y) + 4 * x;
}
inline const uint8_t* PixelAt(const TABitmap& image, int32_t x, int32_t y) {
    return image.Row(y) + 4 * x;
}

inline void FadeBytes(const uint8_t* s, uint8_t* d, uint32_t a) {
    for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (256 - a)) >> 8);
}

// The source weight is (256 − fourth byte) × p >> 8, so a fourth byte of 255 keeps the
// destination; the destination's fourth byte is never written.
inline void AlphaBytes(const uint8_t* s, uint8_t* d, uint32_t p) {
    uint32_t w = (((256 - s[3]) * p) >> 8) & 0xFFFF;
    uint32_t v = 256 - w;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * w + d[c] * v) >> 8);
}

// e is the band width: with l below the rule byte the pixel stays, more than e above it the source
// is copied, and inside the band the two mix by diff / e.
inline void RuleBytes(const uint8_t* s, uint8_t r, uint8_t* d, uint32_t l, uint32_t shift) {
    uint32_t e = 1u << shift;
    if (l < r) return;
    uint32_t diff = l - r;
    if (diff > e) {
        std::copy(s, s + 4, d);
        return;
    }
    for (int c = 0; c < 4; ++c) {
        d[c] = static_cast<uint8_t>((s[c] * diff + d[c] * (e - diff)) >> shift);
    }
}

// Opacity above 256 counts as 256, shift above 8 as 8.
inline void RefFade(const TABitmap& src, Area a, TABitmap& dst, uint32_t opacity) {
    if (!src.HasImage() || !dst.HasImage()) return;
    opacity = std::min(opacity, 256u);
    ForEachPixel(a, src, dst, [&](int32_t sx, int32_t sy, int32_t dx, int32_t dy) {
        FadeBytes(PixelAt(src, sx, sy), PixelAt(dst, dx, dy), opacity);
    });
}

inline void RefAlpha(const TABitmap& src, Area a, TABitmap& dst, uint32_t opacity) {
    if (!src.HasImage() || !dst.HasImage()) return;
    opacity = std::min(opacity, 256u);
    ForEachPixel(a, src, dst, [&](int32_t sx, int32_t sy, int32_t dx, int32_t dy) {
        AlphaBytes(PixelAt(src, sx, sy), PixelAt(dst, dx, dy), opacity);
    });
}

inline void RefRule(const TABitmap& src, Area a, const TABitmap& rule, TABitmap& dst,
                    uint32_t level, uint32_t shift) {
    if (!src.HasImage() || !dst.HasImage() || !rule.HasImage()) return;
    shift = std::min(shift, 8u);
    // At level 256 l is 256 + e, more than e past any rule byte, so every pixel takes the source;
    // the product keeps only 16 bits, so level 65535 with shift 8 gives 65534.
    uint32_t l = ((level * ((1u << shift) + 256)) >> 8) & 0xFFFF;
    ForEachPixel(a, src, dst, [&](int32_t sx, int32_t sy, int32_t dx, int32_t dy) {
        // The rule map is read at the destination position, its first byte per pixel, and pixels
        // past its size are left alone.
        if (dx >= rule.Width() || dy >= rule.Height()) return;
        uint8_t r = rule.Row(dy)[dx * rule.BytesPerPixel()];
        RuleBytes(PixelAt(src, sx, sy), r, PixelAt(dst, dx, dy), l, shift);
    });
}

}  // namespace kelvane::test
