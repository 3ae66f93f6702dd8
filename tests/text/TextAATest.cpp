/*
 * Checks TextAA against a plain reference of its method. Text is rasterised at twice the font
 * height, and each 2 × 2 block of coverage is blended into one target pixel. The tests also check
 * that only the text's box changes and that full ink gives the font colour. Drawing must be
 * deterministic, and the LastText reuse mode must give the same bytes as rasterising every draw.
 * Backgrounds are seeded random bytes, so a stray or missing write shows in the comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/TextAA.h"
#include "text/Font.h"

namespace kelvane {
namespace {

// Rgb is given as red, green, blue, while the bitmap stores pixels as blue, green, red, alpha.
const TextFont kName{"ＭＳ ゴシック", 24, Rgb{255, 192, 96}};

TABitmap Background(int32_t width, int32_t height, uint32_t seed) {
    TABitmap image(width, height);
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < height; ++y) {
        // Every byte of each row is randomised, alpha included, so a write to alpha would show.
        for (int32_t i = 0; i < image.Stride(); ++i) image.Row(y)[i] = static_cast<uint8_t>(rng());
    }
    return image;
}

// The six steps written out plainly: a white bitmap with the doubled text in black, then
// every 2 × 2 block blended into one target pixel.
TABitmap Reference(const TABitmap& start, int32_t x, int32_t y, const TextFont& font,
                   std::u16string_view text) {
    SizedFont doubled(font.name, font.height * 2);
    const TextExtent extent = doubled.Measure(text);
    int32_t hw = extent.cx / 2;
    int32_t hh = extent.cy / 2;
    // Block rows are read from 2j + 1 to 2j + 2, one row lower than the block's own rows. The
    // extra row and column keep the last block inside: when extent.cy is 48, hh is 24, the last
    // row read is 48, and the coverage has 49 rows.
    Coverage ink{2 * hw + 1, 2 * hh + 1, {}};
    ink.pixels.resize(static_cast<size_t>(ink.width) * ink.height);
    doubled.Layout(text).Render(ink);
    // Blue stands for the value a black-on-white rendering would hold: 255 where there is no ink,
    // 0 where the ink is full.
    auto blue = [&](int32_t cx, int32_t cy) { return 255 - ink.At(cx, cy); };
    // Only the right and bottom edges are clipped; every case in these tests starts at a
    // non-negative position.
    if (x + hw > start.Width()) hw = start.Width() - x;
    if (y + hh > start.Height()) hh = start.Height() - y;
    TABitmap out;
    out.Assign(start);
    for (int32_t j = 0; j < hh; ++j) {
        for (int32_t i = 0; i < hw; ++i) {
            const int s = blue(2 * i, 2 * j + 1) + blue(2 * i + 1, 2 * j + 1) +
                          blue(2 * i, 2 * j + 2) + blue(2 * i + 1, 2 * j + 2);
            // s ranges over 0..1020, so o runs from 1 to 256. With no ink, o is 256 and k is 0,
            // and (p × 256) >> 8 keeps the background byte exactly.
            const int o = (s >> 2) + 1;
            const int k = 256 - o;
            uint8_t* p = out.Row(y + j) + (x + i) * 4;
            // Byte 3, alpha, is never written.
            p[0] = static_cast<uint8_t>((p[0] * o + font.colour.blue * k) >> 8);
            p[1] = static_cast<uint8_t>((p[1] * o + font.colour.green * k) >> 8);
            p[2] = static_cast<uint8_t>((p[2] * o + font.colour.red * k) >> 8);
        }
    }
    return out;
}

bool SamePixels(const TABitmap& a, const TABitmap& b) {
    // Besides the sizes, the whole pixel buffer is compared as one block of Stride × Height bytes,
    // starting at row 0.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Row(0), b.Row(0), static_cast<size_t>(a.Stride()) * a.Height()) == 0;
}

struct Case {
    const char* what;
    int32_t x;
    int32_t y;
    std::u16string text;
};

TEST(DrawTextAA, FollowsTheSixStepsAndTouchesOnlyItsBox) {
    const std::vector<Case> cases = {
        {"name", 34, 35, u"美咲"},
        {"line", 34, 63, u"「今日は、いい天気ですね。」と彼女は言った。"},
        {"ascii", 0, 0, u"Kelvane 0123"},
        {"cut at the right edge", 780, 100, u"はみ出す文字"},
        {"cut at the bottom", 100, 165, u"下の端"},
        {"empty", 34, 119, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TABitmap start = Background(800, 176, 7);
        TABitmap target;
        target.Assign(start);
        // Reuse::Never makes every Draw rasterise afresh, so this compares the method itself and
        // no cached result.
        TextAA(TextAA::Reuse::Never).Draw(target, c.x, c.y, kName, c.text);
        EXPECT_TRUE(SamePixels(target, Reference(start, c.x, c.y, kName, c.text)));

        // The changed area must lie within half the doubled extent, measured from the drawing
        // position.
        const TextExtent doubled = SizedFont(kName.name, 48).Measure(c.text);
        const int32_t right = c.x + doubled.cx / 2;
        const int32_t bottom = c.y + doubled.cy / 2;
        int32_t changed = 0;
        for (int32_t y = 0; y < 176; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                const uint8_t* a = start.Row(y) + x * 4;
                const uint8_t* b = target.Row(y) + x * 4;
                EXPECT_EQ(a[3], b[3]);
                if (std::memcmp(a, b, 4) == 0) continue;
                ++changed;
                EXPECT_TRUE(x >= c.x && x < right && y >= c.y && y < bottom) << x << "," << y;
            }
        }
        // Empty text changes nothing, and any other text changes at least one pixel.
        EXPECT_EQ(changed > 0, !c.text.empty());
    }
}

TEST(DrawTextAA, FullyInkedPixelsTakeTheFontColour) {
    // A full 2 × 2 block gives o = 1, k = 255: over white a fully inked pixel takes the font
    // colour exactly; over black, white ink gives 254.
    struct Ink {
        uint8_t background;
        Rgb colour;
        uint8_t want[3];  // blue, green, red
    };
    // Each want is in blue, green, red order, matching the bitmap's bytes. White over black gives
    // (0 × 1 + 255 × 255) >> 8 = 254.
    const Ink inks[] = {
        {255, Rgb{255, 192, 96}, {96, 192, 255}},
        {255, Rgb{0, 0, 0}, {0, 0, 0}},
        {0, Rgb{255, 255, 255}, {254, 254, 254}},
    };
    for (const Ink& ink : inks) {
        TABitmap target(200, 40);
        target.Fill(ink.background, ink.background, ink.background);
        DrawTextAA(target, 2, 2, TextFont{"ＭＳ ゴシック", 24, ink.colour}, u"■国");
        int32_t full = 0;
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 200; ++x) {
                full += std::memcmp(target.Row(y) + x * 4, ink.want, 3) == 0;
            }
        }
        // The square alone fills most of a 24 × 24 cell.
        EXPECT_GT(full, 200);
        // Both glyphs together cannot fill more than two 24 × 24 cells.
        EXPECT_LT(full, 2 * 24 * 24);
    }
}

TEST(DrawTextAA, IsDeterministic) {
    const std::u16string text = u"同じ文字を二度描く。";
    TABitmap first = Background(400, 60, 3);
    TABitmap second = Background(400, 60, 3);
    TextAA(TextAA::Reuse::Never).Draw(first, 10, 10, kName, text);
    TextAA(TextAA::Reuse::Never).Draw(second, 10, 10, kName, text);
    EXPECT_TRUE(SamePixels(first, second));
}

// Draws a message page in the outlined style: nine outline draws around each text, then
// the text itself, with fonts and texts that change between draws.
void DrawPage(TextAA& aa, TABitmap& target) {
    const TextFont outline{"ＭＳ ゴシック", 24, Rgb{0, 0, 0}};
    const TextFont fill{"ＭＳ ゴシック", 24, Rgb{255, 255, 255}};
    const TextFont larger{"ＭＳ ゴシック", 26, Rgb{0, 0, 0}};
    // A face that is missing falls back to the IPAGothic face, so reuse must also work across that
    // lookup.
    const TextFont fallback{"Kelvane No Such Face", 24, Rgb{40, 80, 160}};
    struct Line {
        int32_t y;
        std::u16string text;
        const TextFont& colour;
    };
    const std::vector<Line> lines = {
        {35, u"美咲", kName},
        {63, u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ", fill},
        {91, u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ", fill},
        {119, u"まみむめもやゆよらりるれろわをん。、「」ＡＢＣＤ１２３４５６", fill},
    };
    for (const Line& line : lines) {
        // The nine offsets of −2, 0 and +2 around each line give the outline, drawn before the
        // text itself.
        for (int32_t dy : {-2, 0, 2}) {
            for (int32_t dx : {-2, 0, 2}) aa.Draw(target, 34 + dx, line.y + dy, outline, line.text);
        }
        aa.Draw(target, 34, line.y, line.colour, line.text);
    }
    // The same text is redrawn in a new size, face or colour, so reuse keyed on the text alone
    // would give wrong bytes here.
    aa.Draw(target, 300, 10, larger, lines[3].text);
    aa.Draw(target, 300, 140, outline, lines[3].text);
    aa.Draw(target, 500, 10, fallback, lines[3].text);
    aa.Draw(target, 500, 140, outline, lines[3].text);
}

TEST(DrawTextAA, ReusingTheLastTextGivesTheSameBytesAsRasterisingEveryDraw) {
    TABitmap naive = Background(800, 176, 11);
    TABitmap cached;
    cached.Assign(naive);
    TextAA never(TextAA::Reuse::Never);
    TextAA last(TextAA::Reuse::LastText);
    DrawPage(never, naive);
    // The second page with `last` starts where the first ended, so reuse carries over from one
    // page to the next. `naive` also draws two pages, so both bitmaps see the same sequence of
    // draws.
    DrawPage(last, cached);
    DrawPage(last, cached);
    DrawPage(never, naive);
    EXPECT_TRUE(SamePixels(naive, cached));
}

}  // namespace
}  // namespace kelvane
