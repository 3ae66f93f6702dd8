#include "graphics/TextAA.h"

#include <algorithm>

namespace kelvane {

// The doubled text stands for a white 32-bit bitmap of (2·hw + 1) × (2·hh + 1) pixels with the
// text drawn on it in black from (0, 0) at twice the font's height. FreeType renders the
// text as grey antialiased coverage (0 no ink .. 255 full ink) into a buffer of that size,
// and black ink of coverage c over white leaves the blue byte 255 − c, so the blend below
// reads 255 − coverage wherever the bitmap's blue byte is meant.
void TextAA::Rasterise(const TextFont& font, std::u16string_view text) {
    if (reuse_ == Reuse::LastText && valid_ && height_ == font.height && name_ == font.name &&
        text_ == text) {
        return;
    }
    valid_ = false;
    const TextRun doubled = SizedFont(font.name, font.height * 2).Layout(text);
    const TextExtent extent = doubled.Extent();
    halfWidth_ = extent.cx / 2;
    halfHeight_ = extent.cy / 2;
    ink_.width = 2 * halfWidth_ + 1;
    ink_.height = 2 * halfHeight_ + 1;
    ink_.pixels.resize(static_cast<size_t>(ink_.width) * static_cast<size_t>(ink_.height));
    doubled.Render(ink_);
    // Steps 5 and 6 share o and k between draws of the same text: s = 1020 − (sum of the
    // four coverages), o = (s >> 2) + 1, k = 256 − o (0..255).
    weights_.resize(static_cast<size_t>(halfWidth_) * static_cast<size_t>(halfHeight_));
    for (int32_t j = 0; j < halfHeight_; ++j) {
        const uint8_t* upper = ink_.pixels.data() + static_cast<size_t>(2 * j + 1) * ink_.width;
        const uint8_t* lower = upper + ink_.width;
        uint8_t* k = weights_.data() + static_cast<size_t>(j) * halfWidth_;
        for (int32_t i = 0; i < halfWidth_; ++i) {
            const uint32_t ink = upper[2 * i] + upper[2 * i + 1] + lower[2 * i] + lower[2 * i + 1];
            k[i] = static_cast<uint8_t>(255 - ((1020 - ink) >> 2));
        }
    }
    name_ = font.name;
    height_ = font.height;
    text_.assign(text);
    valid_ = true;
}

void TextAA::Draw(TABitmap& target, int32_t x, int32_t y, const TextFont& font,
                  std::u16string_view text) {
    if (!target.HasImage() || !target.Is32()) return;
    Rasterise(font, text);
    const int32_t hw = std::min(halfWidth_, target.Width() - x);
    const int32_t hh = std::min(halfHeight_, target.Height() - y);
    // Callers stay at x, y ≥ 0; columns and rows left of or above the target are skipped.
    const int32_t i0 = std::max(0, -x);
    const int32_t j0 = std::max(0, -y);
    const uint32_t fontBlue = font.colour.blue;
    const uint32_t fontGreen = font.colour.green;
    const uint32_t fontRed = font.colour.red;
    for (int32_t j = j0; j < hh; ++j) {
        const uint8_t* weights = weights_.data() + static_cast<size_t>(j) * halfWidth_;
        uint8_t* row = target.Row(y + j);
        for (int32_t i = i0; i < hw; ++i) {
            const uint32_t k = weights[i];
            // Without ink, k = 0 leaves the pixel as it is.
            if (k == 0) continue;
            const uint32_t o = 256 - k;
            uint8_t* pixel = row + static_cast<ptrdiff_t>(x + i) * 4;
            pixel[0] = static_cast<uint8_t>((pixel[0] * o + fontBlue * k) >> 8);
            pixel[1] = static_cast<uint8_t>((pixel[1] * o + fontGreen * k) >> 8);
            pixel[2] = static_cast<uint8_t>((pixel[2] * o + fontRed * k) >> 8);
        }
    }
}

void DrawTextAA(TABitmap& target, int32_t x, int32_t y, const TextFont& font,
                std::u16string_view text) {
    static TextAA shared;
    shared.Draw(target, x, y, font, text);
}

}  // namespace kelvane
