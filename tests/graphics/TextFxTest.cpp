// Decorated text: the draws each mode makes, in order, and the canvas font restored.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/TextFx.h"

namespace kelvane::test {
namespace {

// One recorded TextOut call: where it drew, and the colour and font name in effect at that moment.
struct TextDraw {
    int32_t x, y;
    Rgb colour;
    std::string font;
    friend bool operator==(const TextDraw&, const TextDraw&) = default;
};

class RecordingCanvas : public TextCanvas {
public:
    const TextFont& Font() const override { return font_; }
    void SetFont(const TextFont& font) override { font_ = font; }
    void TextOut(int32_t x, int32_t y, std::u16string_view text) override {
        // Every mode must draw the same text each time; only position and colour may change.
        EXPECT_EQ(text, u"テキスト");
        draws.push_back({x, y, font_.colour, font_.name});
    }
    // The canvas begins with a distinctive font so the test can check DrawTextFx puts it back
    // afterwards.
    TextFont font_{"before", 12, {1, 2, 3}};
    std::vector<TextDraw> draws;
};

const Rgb kFontColour{200, 100, 50};
const Rgb kShadow{9, 9, 9};
const Rgb kMain{1, 2, 3};  // the canvas's colour before the call

TEST(DrawTextFx, ModesDrawTheirShadowsThenTheText) {
    const TextFont font{"IPAGothic", 2, kFontColour};  // 2 px: 2 pt, no random offsets
    const std::string f = "IPAGothic";
    struct Case {
        int32_t mode;
        std::vector<TextDraw> want;
    };
    const Case cases[] = {
        {0, {{10, 20, kFontColour, f}}},
        {1,
         {{11, 21, kShadow, f},
          {11, 20, kShadow, f},
          {11, 19, kShadow, f},
          {10, 21, kShadow, f},
          {10, 19, kShadow, f},
          {9, 21, kShadow, f},
          {9, 20, kShadow, f},
          {9, 19, kShadow, f},
          {10, 20, kMain, f}}},
        {2, {{12, 22, kShadow, f}, {10, 20, kMain, f}}},
        {3, {{10, 20, kFontColour, f}}},
        {4, {{10, 20, kFontColour, f}}},
        {5, {{10, 20, kFontColour, f}}},
        {6, {{9, 19, kShadow, f}, {10, 20, kMain, f}}},
        {7, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        // Seeded so the random modes, which use offsets of zero at this size, stay fixed.
        Random random(1);
        DrawTextFx(c.mode, 10, 20, u"テキスト", font, kShadow, canvas, random);
        EXPECT_EQ(canvas.draws, c.want) << "mode " << c.mode;
        EXPECT_EQ(canvas.Font(), (TextFont{"before", 12, kMain})) << "mode " << c.mode;
    }
}

TEST(DrawTextFx, RandomModesMoveTheTextWithinAThirdOfThePointSize) {
    // 24 px is 18 pt, and a third of 18 is 6, so offsets run 0..5.
    const TextFont font{"IPAGothic", 24, kFontColour};  // 18 pt: offsets 0..5
    bool seen[3][6] = {};
    Random random(42);
    for (int i = 0; i < 300; ++i) {
        for (int32_t mode : {3, 4, 5}) {
            RecordingCanvas canvas;
            DrawTextFx(mode, 100, 200, u"テキスト", font, kShadow, canvas, random);
            ASSERT_EQ(canvas.draws.size(), 1u);
            int32_t dx = canvas.draws[0].x - 100, dy = canvas.draws[0].y - 200;
            ASSERT_TRUE(dx >= 0 && dx < 6 && dy >= 0 && dy < 6) << dx << ", " << dy;
            // Mode 3 moves only x, mode 4 only y, and mode 5 both.
            EXPECT_TRUE(mode == 5 || (mode == 3 ? dy : dx) == 0);
            // Each mode records which offset appeared on the axis it moves.
            seen[mode - 3][mode == 4 ? dy : dx] = true;
        }
    }
    // After 300 draws per mode every offset 0..5 must have appeared on that axis.
    for (auto& offsets : seen) {
        for (bool s : offsets) EXPECT_TRUE(s);
    }
}

}  // namespace
}  // namespace kelvane::test
