#pragma once

// Decorated text: one text drawn on a canvas in one of the modes 0..6.

#include <cstdint>
#include <string_view>

#include "engine/Random.h"
#include "graphics/TextCanvas.h"

namespace kelvane {

// Draws text at (x, y) in font on the canvas; the canvas's own font is restored afterwards.
// Modes: 0 plain in the font's colour; 1 outline (shadowColour at the eight neighbours, then
// the text in the canvas's previous colour); 2 drop shadow at (+2, +2); 3, 4, 5 plain text
// moved right, down, or both by random amounts 0 .. points / 3 − 1 (points = the font's
// size at 96 dpi); 6 shadow at (−1, −1). Other modes draw nothing.
void DrawTextFx(int32_t mode, int32_t x, int32_t y, std::u16string_view text, const TextFont& font,
                Rgb shadowColour, TextCanvas& canvas, Random& random);

}  // namespace kelvane
