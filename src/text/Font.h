#pragma once

// Fonts found through fontconfig and drawn by FreeType. A requested face is used only when
// fontconfig really has that family; otherwise IPAGothic stands in, and failing that any
// font covering Japanese. Faces are opened once per file and index and live until exit.
// Finding and opening faces may happen on any thread (PrepareFont); drawing stays on the
// engine's one tick thread.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// Raised when no font at all can be found or opened.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FontLocation {
    std::string file;
    int32_t index = 0;
    std::string family;  // the family name fontconfig gives first
    friend bool operator==(const FontLocation&, const FontLocation&) = default;
};

// The face to use for a face name (UTF-8); the result for a name is remembered.
const FontLocation& FindFont(std::string_view name);

// Finds and opens the face for a name now, so that the first text drawn with it need not
// wait while fontconfig loads its configuration (several milliseconds). A name with no face
// at all is left to fail where it is first drawn.
void PrepareFont(std::string_view name);

struct TextExtent {
    int32_t cx = 0;  // sum of the glyphs' advances
    int32_t cy = 0;  // the cell height: ascent + descent
    friend bool operator==(TextExtent, TextExtent) = default;
};

// An 8-bit grey coverage image, one byte per pixel, row-major, 0 = no ink, 255 = full ink.
struct Coverage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    uint8_t At(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

class FontFace;

// A text's glyphs rendered once, ready to be placed into coverage images of any size.
class TextRun {
public:
    const TextExtent& Extent() const { return extent_; }
    // Places the glyphs with the text's top-left corner at (0, 0), baseline at the ascender,
    // into `out`, which keeps its size: ink outside it is cut, and overlapping glyphs keep
    // the larger coverage. `out` is cleared first.
    void Render(Coverage& out) const;

private:
    friend class SizedFont;
    struct Glyph {
        int32_t left = 0;  // first column in the text
        int32_t top = 0;   // first row in the text
        int32_t width = 0;
        int32_t rows = 0;
        size_t offset = 0;  // into ink_, width × rows bytes
    };
    TextExtent extent_;
    std::vector<Glyph> glyphs_;
    std::vector<uint8_t> ink_;
};

// A face set to a pixel height: FT_Set_Pixel_Sizes(0, height), so full-width glyphs of a
// square-em Japanese font advance `height` pixels. Text is UTF-16; a surrogate pair is one
// character and a lone surrogate draws as U+FFFD.
class SizedFont {
public:
    // Finds and opens the face for the name; throws FontError when there is none.
    SizedFont(std::string_view name, int32_t pixelHeight);

    const FontLocation& Location() const { return *location_; }
    int32_t PixelHeight() const { return pixelHeight_; }
    int32_t Ascender() const;
    // Ascent + descent: the pixel height the font was asked for.
    int32_t CellHeight() const;

    // The extent alone, without rendering.
    TextExtent Measure(std::u16string_view text) const;
    // Renders every glyph as grey antialiased coverage; the run's extent equals Measure's.
    TextRun Layout(std::u16string_view text) const;

private:
    void Select() const;

    const FontLocation* location_;
    FontFace* face_;
    int32_t pixelHeight_;
};

}  // namespace kelvane
