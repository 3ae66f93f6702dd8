#pragma once

// A text canvas over an image: plain text, not antialiased, in the font's colour.

#include "graphics/TABitmap.h"
#include "graphics/TextCanvas.h"

namespace kelvane {

class BitmapTextCanvas : public TextCanvas {
public:
    explicit BitmapTextCanvas(TABitmap& target) : target_(target) {}

    const TextFont& Font() const override { return font_; }
    void SetFont(const TextFont& font) override { font_ = font; }
    // Pixels at least half covered by a glyph take the colour; the fourth byte is kept.
    void TextOut(int32_t x, int32_t y, std::u16string_view text) override;

private:
    TABitmap& target_;
    TextFont font_;
};

}  // namespace kelvane
