/*
 * Tests font lookup, glyph metrics and rendering. Lookup is checked for fallback to IPAGothic and
 * for preparation on another thread. The tests render text into a Coverage sized by Measure, then
 * inspect the inked rows and pixels. Some also compare two renderings byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "text/Font.h"

namespace kelvane {
namespace {

// Every test that uses this face accepts either the face itself or the IPAGothic fallback, so they
// pass on systems without it.
const char* const kGothic = "ＭＳ ゴシック";

// Rows of the coverage that hold any ink: first and last, or {-1, -1}.
std::pair<int32_t, int32_t> InkRows(const Coverage& c) {
    // The first row with ink is set once and never moved, while the last is overwritten on every
    // inked row. The break only skips the rest of a row that is already known to hold ink.
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t y = 0; y < c.height; ++y) {
        for (int32_t x = 0; x < c.width; ++x) {
            if (c.At(x, y) != 0) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

Coverage Rendered(const SizedFont& font, std::u16string_view text) {
    const TextExtent extent = font.Measure(text);
    // The resize zero-fills the pixels, so any ink found afterwards comes from Render alone.
    Coverage c{extent.cx, extent.cy, {}};
    c.pixels.resize(static_cast<size_t>(c.width) * c.height);
    font.Layout(text).Render(c);
    return c;
}

TEST(FontLookup, AMissingFaceFallsBackToTheInstalledJapaneseGothic) {
    // The other lookups are checked against this face, so it must be installed for the test to
    // pass.
    const FontLocation& standIn = FindFont("IPAGothic");
    EXPECT_EQ(standIn.family, "IPAGothic");
    EXPECT_EQ(FindFont("Kelvane No Such Face"), standIn);
    const FontLocation& gothic = FindFont(kGothic);
    EXPECT_TRUE(gothic.family == kGothic || gothic == standIn) << gothic.family;
    // Asking twice for the same name returns the very same object, not merely an equal one.
    EXPECT_EQ(&FindFont(kGothic), &gothic);
}

TEST(FontLookup, AFacePreparedOnAnotherThreadIsTheOneDrawnHere) {
    const char* const name = "Kelvane Prepared Face";
    std::thread ahead([name] { PrepareFont(name); });
    // Construction may overlap PrepareFont on the other thread. The glyph drawn must still match
    // the fallback, rendered later at the same size.
    SizedFont font(name, 24);  // possibly while the other thread still prepares it
    const Coverage drawn = Rendered(font, u"あ");
    ahead.join();
    EXPECT_EQ(FindFont(name), FindFont("IPAGothic"));
    EXPECT_EQ(drawn.pixels, Rendered(SizedFont("IPAGothic", 24), u"あ").pixels);
}

TEST(FontLookup, TheFoundFaceDrawsDistinctJapaneseGlyphs) {
    SizedFont font(kGothic, 24);
    const Coverage a = Rendered(font, u"あ");
    const Coverage i = Rendered(font, u"い");
    const Coverage kanji = Rendered(font, u"漢");
    EXPECT_NE(InkRows(a).first, -1);
    EXPECT_NE(a.pixels, i.pixels);
    EXPECT_NE(a.pixels, kanji.pixels);
    EXPECT_NE(i.pixels, kanji.pixels);
}

TEST(FontMetrics, FullWidthCharactersAdvanceThePixelHeight) {
    const std::u16string fullWidth = u"あいう漢字ＡＢ「」。";
    for (int32_t height : {12, 16, 24, 25, 48}) {
        SizedFont font(kGothic, height);
        // Ten full-width characters at height 24 give 10 × 24 = 240 pixels.
        EXPECT_EQ(font.Measure(fullWidth).cx, 10 * height) << height;
        EXPECT_EQ(font.Layout(fullWidth).Extent(), font.Measure(fullWidth));
        EXPECT_EQ(font.Measure(u"").cx, 0);
        EXPECT_NEAR(font.Measure(u"あ").cy, height, 1) << height;
    }
}

TEST(FontMetrics, ASurrogatePairIsOneCharacterAndALoneSurrogateIsReplaced) {
    SizedFont font(kGothic, 24);
    // U+20B9F takes two UTF-16 units but must advance like one full-width character.
    EXPECT_EQ(font.Measure(u"\U00020B9F").cx, font.Measure(u"あ").cx);
    EXPECT_EQ(font.Measure(std::u16string(1, char16_t{0xD842})).cx, font.Measure(u"\uFFFD").cx);
    EXPECT_EQ(Rendered(font, std::u16string(1, char16_t{0xDC00})).pixels,
              Rendered(font, u"\uFFFD").pixels);
}

TEST(FontRender, TheBaselineLiesAtTheAscender) {
    SizedFont font(kGothic, 48);
    const int32_t baseline = font.Ascender();
    // The baseline is taken as the Ascender row. The period's ink must end on that row or up to 2
    // rows above it.
    const auto period = InkRows(Rendered(font, u"."));
    EXPECT_LE(period.second, baseline);
    EXPECT_GE(period.second, baseline - 2);
    const auto low = InkRows(Rendered(font, u"g"));
    EXPECT_GT(low.second, baseline + 1);
    const auto high = InkRows(Rendered(font, u"Ｈ"));
    EXPECT_GE(high.first, 0);
    EXPECT_LT(high.first, baseline / 2);
}

TEST(FontRender, RenderingIsDeterministicAndGreyAntialiased) {
    SizedFont font(kGothic, 48);
    const Coverage first = Rendered(font, u"ゆっくり、読み進める。");
    SizedFont other(kGothic, 24);
    // Drawing another size in between must not change what a later draw at 48 produces.
    Rendered(other, u"別の大きさ");
    const Coverage again = Rendered(font, u"ゆっくり、読み進める。");
    EXPECT_EQ(first.pixels, again.pixels);
    const auto grey = std::count_if(first.pixels.begin(), first.pixels.end(),
                                    [](uint8_t v) { return v > 0 && v < 255; });
    const auto full = std::count(first.pixels.begin(), first.pixels.end(), uint8_t{255});
    EXPECT_GT(grey, 0);
    EXPECT_GT(full, 0);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(FontCellTest, TheHeightIsTheCellAndDescendersFitInIt) {
    for (int32_t height : {24, 28, 48}) {
        SizedFont font("ＭＳ ゴシック", height);
        TextExtent extent = font.Measure(u"あg");
        EXPECT_EQ(extent.cy, height);
        EXPECT_LT(font.Ascender(), height);
        // The descender of "g" ends inside the cell: rendered into a taller image, its last
        // inked row is below the baseline and above the cell's end.
        TextRun run = font.Layout(u"g");
        Coverage ink;
        ink.width = run.Extent().cx;
        // Four extra rows let ink that runs past the cell's bottom show up as a last inked row at
        // or beyond height.
        ink.height = run.Extent().cy + 4;
        ink.pixels.assign(static_cast<size_t>(ink.width) * ink.height, 0);
        run.Render(ink);
        int last_inked_row = -1;
        for (int32_t y = 0; y < ink.height; ++y) {
            for (int32_t x = 0; x < ink.width; ++x) {
                if (ink.At(x, y) != 0) last_inked_row = y;
            }
        }
        EXPECT_GT(last_inked_row, font.Ascender()) << height;
        EXPECT_LE(last_inked_row, height - 1) << "past the cell's bottom, height " << height;
    }
}

}  // namespace
}  // namespace kelvane
