/*
 * Draws text into a 32-bit bitmap: the text is laid out in the canvas font, its grey coverage is
 * rendered, and each strongly covered pixel is painted solid.
 */
#include "text/BitmapTextCanvas.h"

#include "text/Font.h"

namespace kelvane {

void BitmapTextCanvas::TextOut(int32_t x, int32_t y, std::u16string_view text) {
    // Images of any other depth, and empty text, are left untouched.
    if (!target_.Is32() || text.empty()) return;
    SizedFont font(font_.name, font_.height);
    TextRun run = font.Layout(text);
    Coverage ink;
    ink.width = run.Extent().cx;
    ink.height = run.Extent().cy;
    ink.pixels.assign(static_cast<size_t>(ink.width) * static_cast<size_t>(ink.height), 0);
    run.Render(ink);
    for (int32_t j = 0; j < ink.height; ++j) {
        int32_t ty = y + j;
        if (ty < 0 || ty >= target_.Height()) continue;
        uint8_t* row = target_.Row(ty);
        for (int32_t i = 0; i < ink.width; ++i) {
            int32_t tx = x + i;
            if (tx < 0 || tx >= target_.Width() || ink.At(i, j) < 128) continue;
            // Bytes in a row run blue, green, red; coverage below 128 of 255 is skipped, so edges
            // stay hard.
            row[4 * tx] = font_.colour.blue;
            row[4 * tx + 1] = font_.colour.green;
            row[4 * tx + 2] = font_.colour.red;
        }
    }
}

}  // namespace kelvane
