/*
 * Draws one text on a text canvas in a chosen decorated style: plain, outlined, shadowed or
 * randomly shifted. The caller's canvas font is saved on entry and put back at the end whatever
 * the mode. The shadow and main variants share the requested face and size and differ only in
 * colour.
 */
#include "graphics/TextFx.h"

namespace kelvane {
namespace {

// Random amount of modes 3-5: 0 .. points / 3 − 1, 0 when that range is empty. Points are
// the font's pixel height at 96 dpi, rounded.
int32_t Jitter(const TextFont& font, Random& random) {
    // Height 24 gives (1728 + 48) / 96 = 18 points, and so a range of 6. Heights below 12 give
    // fewer than 3 points and no jitter.
    int32_t points = (font.height * 72 + 48) / 96;
    return points / 3 > 0 ? static_cast<int32_t>(random.Uniform(points / 3)) : 0;
}

}  // namespace

void DrawTextFx(int32_t mode, int32_t x, int32_t y, std::u16string_view text, const TextFont& font,
                Rgb shadowColour, TextCanvas& canvas, Random& random) {
    const TextFont saved = canvas.Font();
    TextFont shadow = font;
    shadow.colour = shadowColour;
    TextFont main = font;
    // The text drawn over a shadow or outline takes the colour the canvas had before the call, not
    // font.colour.
    main.colour = saved.colour;
    // This sets the plain font used by modes 0, 3, 4 and 5, which draw no shadow.
    canvas.SetFont(font);
    switch (mode) {
        case 0:
            canvas.TextOut(x, y, text);
            break;
        case 1:
            canvas.SetFont(shadow);
            for (int32_t dx : {1, 0, -1}) {
                for (int32_t dy : {1, 0, -1}) {
                    if (dx != 0 || dy != 0) canvas.TextOut(x + dx, y + dy, text);
                }
            }
            canvas.SetFont(main);
            canvas.TextOut(x, y, text);
            break;
        case 2:
        case 6:
            canvas.SetFont(shadow);
            canvas.TextOut(mode == 2 ? x + 2 : x - 1, mode == 2 ? y + 2 : y - 1, text);
            canvas.SetFont(main);
            canvas.TextOut(x, y, text);
            break;
        case 3:
            canvas.TextOut(x + Jitter(font, random), y, text);
            break;
        case 4:
            canvas.TextOut(x, y + Jitter(font, random), text);
            break;
        case 5: {
            // Drawing dx into its own variable fixes the order of the two random draws, which the
            // order of argument evaluation would leave unspecified.
            int32_t dx = Jitter(font, random);
            canvas.TextOut(x + dx, y + Jitter(font, random), text);
            break;
        }
        default:
            break;
    }
    // This restore runs even for unknown modes, which only set and reset the font.
    canvas.SetFont(saved);
}

}  // namespace kelvane
