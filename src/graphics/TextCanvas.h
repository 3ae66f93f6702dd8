#pragma once

// The seam between the images and the text rasteriser: a surface that draws text in its
// present font. The text subsystem implements it over a TABitmap.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvane {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

struct TextFont {
    std::string name;    // face name, UTF-8
    int32_t height = 0;  // cell height in pixels
    Rgb colour;
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

class TextCanvas {
public:
    virtual ~TextCanvas() = default;
    virtual const TextFont& Font() const = 0;
    virtual void SetFont(const TextFont& font) = 0;
    // Draws the text with its top-left corner at (x, y) in the present font and its colour,
    // over a clear background: only the glyphs' pixels change.
    virtual void TextOut(int32_t x, int32_t y, std::u16string_view text) = 0;
};

}  // namespace kelvane
