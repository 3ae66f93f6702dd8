#pragma once

// Smooth text: the text is rasterised at twice the font's height and every 2 × 2 block of it
// blends the font's colour into one target pixel.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/TABitmap.h"
#include "graphics/TextCanvas.h"
#include "text/Font.h"

namespace kelvane {

class TextAA {
public:
    // LastText keeps the last doubled text (per face name, height and string) for the next
    // draw of the same text, as the outlined styles draw one text at several offsets; Never
    // rasterises on every draw. Both give the same pixels.
    enum class Reuse { LastText, Never };
    explicit TextAA(Reuse reuse = Reuse::LastText) : reuse_(reuse) {}

    // Blends the text into the 32-bit target from (x, y) over (cx / 2) × (cy / 2) pixels,
    // where cx × cy is the doubled text's extent; cut at the target's edges. Throws
    // FontError when no font is installed.
    void Draw(TABitmap& target, int32_t x, int32_t y, const TextFont& font,
              std::u16string_view text);

private:
    void Rasterise(const TextFont& font, std::u16string_view text);

    Reuse reuse_;
    bool valid_ = false;
    std::string name_;
    int32_t height_ = 0;
    std::u16string text_;
    int32_t halfWidth_ = 0;
    int32_t halfHeight_ = 0;
    Coverage ink_;
    // k = 256 − o of every target pixel of the block, halfWidth_ × halfHeight_, row-major.
    std::vector<uint8_t> weights_;
};

// TextAA::Draw through one shared instance that reuses the last text.
void DrawTextAA(TABitmap& target, int32_t x, int32_t y, const TextFont& font,
                std::u16string_view text);

}  // namespace kelvane
