#pragma once

// The engine's image: 32 bits per pixel in blue, green, red, fourth-byte order. The fourth
// byte means something only in images made by MergeMask: the mask value, 0 fully shown and
// 255 fully transparent. ExtractRuleMap turns an image into an 8-bit map (one byte per
// pixel) for DrawRule; Force32 and SetSize32 turn it back.

#include <cstdint>
#include <limits>
#include <vector>

#include "graphics/TextCanvas.h"
#include "platform/Platform.h"

namespace kelvane {

class TABitmap {
public:
    TABitmap() = default;
    TABitmap(int32_t width, int32_t height) { SetSize32(width, height); }
    // A width × height image of one grey (fourth byte 0).
    static TABitmap Grey(int32_t width, int32_t height, uint8_t grey);
    // A copy takes the stamp of what it copied (see Stamp).
    TABitmap(const TABitmap& other);
    TABitmap& operator=(const TABitmap& other);
    TABitmap(TABitmap&&) = default;
    TABitmap& operator=(TABitmap&&) = default;

    // Makes the image 32 bits per pixel; an 8-bit map becomes grey (fourth byte 0).
    void Force32();
    // Force32, then resizes to width × height: pixels inside both sizes are kept, new ones
    // are zero.
    void SetSize32(int32_t width, int32_t height);
    // Copies another image whole and makes the copy 32 bits per pixel; nothing to do when it
    // holds those pixels already.
    void Assign(const TABitmap& other);

    // Names the pixels: every change gives a new number, and a copy takes the number of what
    // it copied, so two images with the same stamp hold the same pixels. Lets repeated work
    // (a fill, a copy, a composition) be left out when its result is already there.
    uint64_t Stamp() const;

    bool HasImage() const { return width_ > 0; }
    bool Is32() const { return bytesPerPixel_ == 4; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t BytesPerPixel() const { return bytesPerPixel_; }
    int32_t Stride() const { return width_ * bytesPerPixel_; }
    // For writing: the image counts as changed.
    uint8_t* Row(int32_t y) {
        Touch();
        return pixels_.data() + static_cast<size_t>(y) * Stride();
    }
    const uint8_t* Row(int32_t y) const {
        return pixels_.data() + static_cast<size_t>(y) * Stride();
    }

    // Fills every pixel with the colour, fourth byte included (an 8-bit map takes the blue).
    void Fill(uint8_t blue, uint8_t green, uint8_t red, uint8_t fourth = 0);
    // The pixels for presenting; empty for an 8-bit map, which is never shown.
    PixelView View() const;

    // The drawing operations below take this image as the source. Each does nothing when an
    // image it takes is empty; rectangles are clipped against the destination (and cut to the
    // source and the rule map, so that nothing is read outside them). The blends draw only
    // between 32-bit images. Opacity above 256 counts as 256 and shift above 8 as 8.

    // Plain copy of all four bytes.
    void CopyRect(int32_t dstX, int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                  int32_t srcY, TABitmap& dst) const;
    // Copy that leaves the destination alone wherever the source's colour (the first three
    // bytes) is `key`, the transparent colour.
    void CopyRectKeyed(int32_t dstX, int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                       int32_t srcY, TABitmap& dst, Rgb key) const;
    // dst = (src × opacity + dst × (256 − opacity)) >> 8 on all four bytes.
    void DrawFade(int32_t dstX, int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                  int32_t srcY, TABitmap& dst, uint16_t opacity) const;
    // Colour bytes blended with the weight w = ((256 − fourth byte) × opacity) >> 8:
    // dst = (src × w + dst × (256 − w)) >> 8; the destination's fourth byte is kept.
    void DrawAlpha(int32_t dstX, int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                   int32_t srcY, TABitmap& dst, uint16_t opacity) const;
    // Wipe driven by the rule map (read at the destination's own row and column): with
    // e = 2^shift and L = (level × (e + 256)) >> 8, a pixel with rule value r is kept while
    // L < r, turns over through a band of e level units, and is the source past it.
    void DrawRule(int32_t dstX, int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                  int32_t srcY, const TABitmap& rule, TABitmap& dst, uint16_t level,
                  uint16_t shift) const;

    // A transition frame: dst := under, then DrawFade (DrawRule) of this image over all of it,
    // a row at a time, so that each row is still in the cache when the blend reads it (copying
    // the whole image first would stream it through memory twice). dst takes under's size.
    void DrawFadeOver(const TABitmap& under, TABitmap& dst, uint16_t opacity) const;
    void DrawRuleOver(const TABitmap& under, const TABitmap& rule, TABitmap& dst, uint16_t level,
                      uint16_t shift) const;

    // out = this image's colour with the mask's first (blue) byte as the fourth byte; out
    // takes this image's size, or only its top `rows` rows. Pixels outside a smaller mask
    // count as white (transparent).
    void MergeMask(const TABitmap& mask, TABitmap& out,
                   int32_t rows = std::numeric_limits<int32_t>::max()) const;
    // out = 8-bit map of this image's first (blue) bytes, of this image's size.
    void ExtractRuleMap(TABitmap& out) const;

private:
    // Marks the pixels changed; the new number is drawn when the stamp is next asked for, so
    // that writing an image row by row costs one number, not one a row.
    void Touch() { restamp_ = true; }

    mutable uint64_t stamp_ = 0;  // 0: the empty image
    mutable bool restamp_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bytesPerPixel_ = 4;
    std::vector<uint8_t> pixels_;
};

}  // namespace kelvane
