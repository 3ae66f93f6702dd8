// Sizes, formats, and the mask and rule-map conversions of TABitmap.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "BlendReference.h"

namespace kelvane::test {
namespace {

// Stamps name pixels: every change gives a new number (however many rows it wrote), and a
// copy, by construction, assignment or Assign, takes the number of what it copied.
TEST(TABitmap, StampsChangeWithThePixelsAndTravelWithCopies) {
    // A default-constructed image has no pixels and stamp 0; any sized image gets a nonzero one.
    EXPECT_EQ(TABitmap().Stamp(), 0u) << "the empty image";
    TABitmap image(4, 4);
    const uint64_t made = image.Stamp();
    EXPECT_NE(made, 0u);
    EXPECT_EQ(image.Stamp(), made) << "asking again changes nothing";
    // Writing through Row does not notify the image; the stamp must still change when next asked.
    for (int32_t y = 0; y < 4; ++y) image.Row(y)[0] = 9;  // changed, not yet asked
    TABitmap copied(image);
    TABitmap assigned;
    assigned = image;
    TABitmap taken(1, 1);
    taken.Assign(image);
    // Copies were taken after the write but before this call, yet they must all report this same
    // new stamp.
    const uint64_t written = image.Stamp();
    EXPECT_NE(written, made);
    for (const TABitmap* copy : {&copied, &assigned, &taken}) EXPECT_EQ(copy->Stamp(), written);
    // Filling the copy gives it a stamp of its own, distinct from both earlier ones, and leaves
    // the source's stamp alone.
    taken.Fill(1, 2, 3);
    EXPECT_NE(taken.Stamp(), written);
    EXPECT_NE(taken.Stamp(), made);
    EXPECT_EQ(image.Stamp(), written);
}

TEST(TABitmap, SetSize32KeepsTheOverlapAndZeroesNewPixels) {
    TABitmap image(3, 2);
    image.Fill(1, 2, 3, 4);
    // Width grows 3 → 5 and height shrinks 2 → 1: row 0 keeps its three filled pixels and the two
    // new ones are zero.
    image.SetSize32(5, 1);
    ASSERT_EQ(image.Width(), 5);
    ASSERT_EQ(image.Height(), 1);
    const uint8_t want[] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(image.Row(0), want, sizeof want));
    // A negative width leaves an empty image rather than a clipped one.
    image.SetSize32(-4, 7);
    EXPECT_FALSE(image.HasImage());
    EXPECT_EQ(image.Width(), 0);
}

TEST(TABitmap, MergeMaskPutsTheMaskBlueInTheFourthByte) {
    std::mt19937 rng(11);
    TABitmap colour = RandomImage(rng, 6, 4);
    // Mask pixels beyond the mask's 4 × 3 count as 255 in the fourth byte.
    TABitmap mask = RandomImage(rng, 4, 3);  // smaller: the rest counts as white
    TABitmap out(1, 1);
    colour.MergeMask(mask, out);
    ASSERT_EQ(out.Width(), 6);
    ASSERT_EQ(out.Height(), 4);
    ASSERT_TRUE(out.Is32());
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            const uint8_t* o = PixelAt(out, x, y);
            // The colour bytes are copied unchanged; only the fourth byte comes from the mask's
            // first (blue) byte.
            EXPECT_EQ(0, std::memcmp(o, PixelAt(colour, x, y), 3)) << x << "," << y;
            uint8_t weight = x < 4 && y < 3 ? PixelAt(mask, x, y)[0] : 255;
            EXPECT_EQ(o[3], weight) << x << "," << y;
        }
    }
    // The top rows only: the same rows, nothing below.
    TABitmap top;
    // The third argument limits output to the first three rows, which must match the full merge
    // byte for byte.
    colour.MergeMask(mask, top, 3);
    ASSERT_EQ(top.Width(), 6);
    ASSERT_EQ(top.Height(), 3);
    EXPECT_EQ(0, std::memcmp(top.Row(0), out.Row(0), 6 * 3 * 4));
}

TEST(TABitmap, WhiteMaskMakesALayerThatLeavesTheSceneUnchanged) {
    std::mt19937 rng(12);
    TABitmap colour = RandomImage(rng, 20, 5);
    TABitmap white(20, 5);
    white.Fill(255, 255, 255);
    TABitmap layer;
    // A white mask gives 255 in every fourth byte, and drawing such a layer at opacity 255 must
    // leave each scene byte as it was.
    colour.MergeMask(white, layer);
    TABitmap scene = RandomImage(rng, 20, 5);
    const TABitmap before = scene;
    layer.DrawAlpha(0, 0, 20, 5, 0, 0, scene, 255);
    EXPECT_EQ(0, std::memcmp(scene.Row(0), before.Row(0), 20 * 5 * 4));
}

TEST(TABitmap, MergeMaskIntoItsOwnSourceOrMask) {
    TABitmap colour(2, 1), mask(2, 1);
    colour.Fill(10, 20, 30, 40);
    mask.Fill(7, 8, 9);
    TABitmap colourCopy = colour;
    // Output may be the colour image itself or the mask: both must end as colour bytes 10, 20, 30
    // plus the mask's blue 7.
    colourCopy.MergeMask(mask, colourCopy);
    colour.MergeMask(mask, mask);
    for (const TABitmap* out : {&colourCopy, &mask}) {
        const uint8_t want[] = {10, 20, 30, 7, 10, 20, 30, 7};
        EXPECT_EQ(0, std::memcmp(out->Row(0), want, 8));
    }
}

TEST(TABitmap, RuleMapIsTheBlueBytesAndForce32MakesItGrey) {
    std::mt19937 rng(13);
    TABitmap colour = RandomImage(rng, 5, 3);
    TABitmap map;
    // The rule map is one byte per pixel, the source's blue, with no 32-bit view.
    colour.ExtractRuleMap(map);
    ASSERT_FALSE(map.Is32());
    ASSERT_EQ(map.Width(), 5);
    ASSERT_EQ(map.Height(), 3);
    EXPECT_EQ(map.View().pixels, nullptr);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(map.Row(y)[x], PixelAt(colour, x, y)[0]);
    }
    TABitmap copy;
    // Assigning an 8-bit map makes a 32-bit grey copy, the same as Force32 on the map itself.
    copy.Assign(map);
    map.Force32();
    for (const TABitmap* grey : {&map, &copy}) {
        ASSERT_TRUE(grey->Is32());
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                uint8_t b = PixelAt(colour, x, y)[0];
                // Grey pixels repeat the blue in all three colour bytes and leave the fourth at 0.
                const uint8_t want[] = {b, b, b, 0};
                EXPECT_EQ(0, std::memcmp(PixelAt(*grey, x, y), want, 4));
            }
        }
    }
    // Extracting in place works on its own pixels.
    TABitmap again = colour;
    // Extracting into its own image must read each blue byte before the buffer becomes 8-bit.
    again.ExtractRuleMap(again);
    EXPECT_EQ(again.Row(2)[4], PixelAt(colour, 4, 2)[0]);
}

// A transition frame drawn a row at a time equals the previous screen copied whole and
// then blended over; a differently sized target takes the previous screen's size.
TEST(TABitmap, FramesOverThePreviousScreenEqualCopyThenBlend) {
    std::mt19937 rng(14);
    const TABitmap scene = RandomImage(rng, 37, 9);
    const TABitmap previous = RandomImage(rng, 37, 9);
    TABitmap rule;
    RandomImage(rng, 37, 9).ExtractRuleMap(rule);
    TABitmap grey;  // an 8-bit previous screen is made grey, as Assign makes it
    RandomImage(rng, 37, 9).ExtractRuleMap(grey);
    for (const TABitmap* under : {&previous, static_cast<const TABitmap*>(&grey)}) {
        // Level 0, a middle level and 256 check both ends of the blend and one step between.
        for (uint16_t level : {0, 77, 256}) {
            SCOPED_TRACE(testing::Message()
                         << "level " << level << (under->Is32() ? "" : ", 8-bit"));
            // gotFade starts at 3 × 2 to show that the Over drawing resizes its target to the
            // previous screen's 37 × 9.
            TABitmap wantFade, gotFade = RandomImage(rng, 3, 2);
            wantFade.Assign(*under);
            scene.DrawFade(0, 0, 37, 9, 0, 0, wantFade, level);
            scene.DrawFadeOver(*under, gotFade, level);
            TABitmap wantRule, gotRule(37, 9);
            wantRule.Assign(*under);
            // The last argument, 3, is the rule softness, the same in both the reference and the
            // Over call.
            scene.DrawRule(0, 0, 37, 9, 0, 0, rule, wantRule, level, 3);
            scene.DrawRuleOver(*under, rule, gotRule, level, 3);
            for (const auto& [want, got] :
                 {std::pair{&wantFade, &gotFade}, {&wantRule, &gotRule}}) {
                ASSERT_EQ(got->Width(), 37);
                ASSERT_EQ(got->Height(), 9);
                for (int32_t y = 0; y < 9; ++y) {
                    EXPECT_EQ(0, std::memcmp(want->Row(y), got->Row(y), 37 * 4)) << "row " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kelvane::test
