// The fast blends against the per-byte reference, and the worked examples of each formula.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "BlendReference.h"
#include "graphics/BlendRows.h"

namespace kelvane::test {
namespace {

std::string Describe(const char* op, Area a, uint32_t value, uint32_t shift) {
    return std::string(op) + " at (" + std::to_string(a.dstX) + ", " + std::to_string(a.dstY) +
           ") size " + std::to_string(a.width) + " x " + std::to_string(a.height) + " from (" +
           std::to_string(a.srcX) + ", " + std::to_string(a.srcY) + ") value " +
           std::to_string(value) + " shift " + std::to_string(shift);
}

// One memcmp from Row(0) treats all rows as a single contiguous block of Stride × Height bytes.
bool SameBytes(const TABitmap& a, const TABitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Row(0), b.Row(0), static_cast<size_t>(a.Stride()) * a.Height()) == 0;
}

// Both ends are included.
int32_t Pick(std::mt19937& rng, int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
}

// Rectangles of every relation to the destination: inside, overhanging any edge, negative
// positions, wholly outside, empty or negative sizes, and source positions partly or wholly
// off the source.
Area RandomArea(std::mt19937& rng, const TABitmap& src, const TABitmap& dst) {
    Area a;
    // Widths from −2 and heights from −1 give empty and negative sizes; the lower bound of dstX
    // lets a rectangle end wholly left of column 0.
    a.width = Pick(rng, -2, dst.Width() + 20);
    a.height = Pick(rng, -1, dst.Height() + 4);
    a.dstX = Pick(rng, -a.width - 8, dst.Width() + 3);
    a.dstY = Pick(rng, -a.height - 3, dst.Height() + 1);
    // Three draws in four start inside the source; the rest may start off it.
    bool inside = Pick(rng, 0, 3) > 0;
    a.srcX = inside ? Pick(rng, 0, src.Width() - 1) : Pick(rng, -40, src.Width() + 5);
    a.srcY = inside ? Pick(rng, 0, src.Height() - 1) : Pick(rng, -5, src.Height() + 2);
    return a;
}

uint32_t RandomOpacity(std::mt19937& rng) {
    // One in ten is 0, one in ten 256, one in ten above 256 to exercise the clamp, the rest
    // 1..255.
    int32_t kind = Pick(rng, 0, 9);
    if (kind == 0) return 0;
    if (kind == 1) return 256;
    if (kind == 2) return static_cast<uint32_t>(Pick(rng, 257, 65535));
    return static_cast<uint32_t>(Pick(rng, 1, 255));
}

TEST(Blends, MatchTheReferenceOnRandomImagesAndRectangles) {
    // A fixed seed makes any failing round reproducible.
    std::mt19937 rng(20240501);
    for (int round = 0; round < 3000; ++round) {
        TABitmap src = RandomImage(rng, Pick(rng, 1, 70), Pick(rng, 1, 9));
        TABitmap dst = RandomImage(rng, Pick(rng, 1, 70), Pick(rng, 1, 9));
        // Mostly the rule map has the destination's size; sometimes it is smaller or larger,
        // or a 32-bit image whose blue bytes serve.
        int32_t ruleKind = Pick(rng, 0, 5);
        // Kind 0 gives a rule map of random size, kind 1 a 32-bit image, kinds 2..5 an 8-bit map
        // of the destination's size.
        int32_t ruleW = ruleKind == 0 ? Pick(rng, 1, 80) : dst.Width();
        int32_t ruleH = ruleKind == 0 ? Pick(rng, 1, 10) : dst.Height();
        TABitmap rule =
            ruleKind == 1 ? RandomImage(rng, ruleW, ruleH) : RandomRuleMap(rng, ruleW, ruleH);
        Area a = RandomArea(rng, src, dst);
        uint32_t opacity = RandomOpacity(rng);
        // One level in five spans the whole 16-bit range, where the mapped level wraps; the rest
        // cluster around 256.
        uint32_t level = Pick(rng, 0, 4) == 0 ? Pick(rng, 0, 65535) : Pick(rng, 0, 300);
        // One shift in ten is above 8 to exercise the clamp.
        uint32_t shift = Pick(rng, 0, 9) == 0 ? Pick(rng, 9, 40) : Pick(rng, 0, 8);

        // Each operation starts from its own pair of copies of the unchanged destination.
        TABitmap fast = dst, slow = dst;
        src.DrawFade(a.dstX, a.dstY, a.width, a.height, a.srcX, a.srcY, fast, opacity);
        RefFade(src, a, slow, opacity);
        ASSERT_TRUE(SameBytes(fast, slow)) << Describe("DrawFade", a, opacity, 0);

        fast = dst, slow = dst;
        src.DrawAlpha(a.dstX, a.dstY, a.width, a.height, a.srcX, a.srcY, fast, opacity);
        RefAlpha(src, a, slow, opacity);
        ASSERT_TRUE(SameBytes(fast, slow)) << Describe("DrawAlpha", a, opacity, 0);

        fast = dst, slow = dst;
        src.DrawRule(a.dstX, a.dstY, a.width, a.height, a.srcX, a.srcY, rule, fast, level, shift);
        RefRule(src, a, rule, slow, level, shift);
        ASSERT_TRUE(SameBytes(fast, slow)) << Describe("DrawRule", a, level, shift);

        fast = dst, slow = dst;
        src.CopyRect(a.dstX, a.dstY, a.width, a.height, a.srcX, a.srcY, fast);
        // CopyRect's reference is a plain 4-byte copy through the same clipping.
        ForEachPixel(a, src, slow, [&](int32_t sx, int32_t sy, int32_t dx, int32_t dy) {
            std::memcpy(PixelAt(slow, dx, dy), PixelAt(src, sx, sy), 4);
        });
        ASSERT_TRUE(SameBytes(fast, slow)) << Describe("CopyRect", a, 0, 0);
    }
}

// Every kernel set the processor offers, not only the one the images use, on rows of every
// length around the vector widths.
TEST(Blends, EveryKernelSetMatchesTheReferenceRowByRow) {
    std::mt19937 rng(7);
    for (const BlendRowSet& set : BlendRowSets()) {
        // The set's name is added to every failure reported inside this scope.
        SCOPED_TRACE(set.name);
        for (int round = 0; round < 2000; ++round) {
            // n may be 0; the images stay at least one pixel wide so their rows exist, and a
            // kernel given 0 must leave the destination unchanged.
            int32_t n = Pick(rng, 0, 40);
            TABitmap src = RandomImage(rng, std::max(n, 1), 1);
            TABitmap dst = RandomImage(rng, std::max(n, 1), 1);
            TABitmap ruleRow = RandomRuleMap(rng, std::max(n, 1), 1);
            // Opacity and shift stay within the ranges the Ref functions clamp to, 0..256 and
            // 0..8, because the kernels are called here with no clamping step.
            uint32_t opacity = static_cast<uint32_t>(Pick(rng, 0, 256));
            uint32_t shift = static_cast<uint32_t>(Pick(rng, 0, 8));
            uint32_t level = static_cast<uint32_t>(Pick(rng, 0, 3) == 0 ? Pick(rng, 0, 65535)
                                                                        : Pick(rng, 0, 400));
            const uint8_t* r = ruleRow.Row(0);

            TABitmap fast = dst, slow = dst;
            set.fade(src.Row(0), fast.Row(0), n, opacity);
            for (int32_t i = 0; i < n; ++i)
                FadeBytes(src.Row(0) + 4 * i, slow.Row(0) + 4 * i, opacity);
            ASSERT_TRUE(SameBytes(fast, slow)) << "fade " << n << " pixels, opacity " << opacity;

            fast = dst, slow = dst;
            set.alpha(src.Row(0), fast.Row(0), n, opacity);
            for (int32_t i = 0; i < n; ++i)
                AlphaBytes(src.Row(0) + 4 * i, slow.Row(0) + 4 * i, opacity);
            ASSERT_TRUE(SameBytes(fast, slow)) << "alpha " << n << " pixels, opacity " << opacity;

            fast = dst, slow = dst;
            set.rule(src.Row(0), r, fast.Row(0), n, level, shift);
            for (int32_t i = 0; i < n; ++i) {
                // Kernel and RuleBytes both get level as the already mapped l, with none of the
                // mapping RefRule applies.
                RuleBytes(src.Row(0) + 4 * i, r[i], slow.Row(0) + 4 * i, level, shift);
            }
            ASSERT_TRUE(SameBytes(fast, slow))
                << "rule " << n << " pixels, level " << level << " shift " << shift;
        }
    }
}

// One pixel with given bytes, the others irrelevant.
TABitmap Pixel(uint8_t b, uint8_t g, uint8_t r, uint8_t fourth) {
    // Fill sets every pixel, here the only one, to the four given bytes.
    TABitmap image(1, 1);
    image.Fill(b, g, r, fourth);
    return image;
}

using Bytes = std::array<uint8_t, 4>;

Bytes BytesOf(const TABitmap& image) {
    return {image.Row(0)[0], image.Row(0)[1], image.Row(0)[2], image.Row(0)[3]};
}

TEST(Blends, WorkedExamples) {
    struct Case {
        const char* what;
        Bytes src, dst;
        std::function<void(const TABitmap&, TABitmap&)> draw;
        Bytes want;
    };
    auto fade = [](uint16_t a) {
        return [a](const TABitmap& s, TABitmap& d) { s.DrawFade(0, 0, 1, 1, 0, 0, d, a); };
    };
    auto alpha = [](uint16_t p) {
        return [p](const TABitmap& s, TABitmap& d) { s.DrawAlpha(0, 0, 1, 1, 0, 0, d, p); };
    };
    // The map is extracted from a one-pixel image whose first byte is value, so value becomes the
    // rule byte.
    auto rule = [](uint8_t value, uint16_t level, uint16_t shift) {
        return [=](const TABitmap& s, TABitmap& d) {
            TABitmap map;
            Pixel(value, 0, 0, 0).ExtractRuleMap(map);
            s.DrawRule(0, 0, 1, 1, 0, 0, map, d, level, shift);
        };
    };
    // Traces: alpha 128 on fourth byte 128 gives w = 128 × 128 >> 8 = 64, so 255 × 64 >> 8 = 63
    // and 255 × 192 >> 8 = 191. Rule shift 4 level 128 gives l = 128 × 272 >> 8 = 136, d = 6 on
    // rule 130, so 255 × 6 >> 4 = 95 and 255 × 10 >> 4 = 159. Level 0 on rule 0 gives d = 0,
    // leaving (dst × 16) >> 4 = dst. Shift 6 level 100 gives l = 125, d = 65 past the band of 64,
    // so the source is copied.
    const Case cases[] = {
        {"fade 0 keeps the destination",
         {255, 9, 0, 77},
         {0, 10, 200, 3},
         fade(0),
         {0, 10, 200, 3}},
        {"fade 256 copies the source",
         {255, 9, 0, 77},
         {0, 10, 200, 3},
         fade(256),
         {255, 9, 0, 77}},
        {"fade 128: 255 over 0 is 127",
         {255, 255, 255, 255},
         {0, 0, 0, 0},
         fade(128),
         {127, 127, 127, 127}},
        {"alpha 255, fourth byte 255 keeps the destination",
         {255, 255, 255, 255},
         {1, 2, 3, 4},
         alpha(255),
         {1, 2, 3, 4}},
        {"alpha 255, fourth byte 0: 255 over 0 is 254, fourth kept",
         {255, 255, 255, 0},
         {0, 0, 0, 9},
         alpha(255),
         {254, 254, 254, 9}},
        {"alpha 255, fourth byte 0: (src × 255 + dst) >> 8",
         {100, 0, 255, 0},
         {200, 255, 0, 9},
         alpha(255),
         {100, 0, 254, 9}},
        {"alpha 128, fourth byte 128: w = 64",
         {255, 0, 0, 128},
         {0, 255, 0, 1},
         alpha(128),
         {63, 191, 0, 1}},
        {"rule level 0 on rule 0 keeps the destination",
         {255, 255, 255, 255},
         {1, 2, 3, 4},
         rule(0, 0, 4),
         {1, 2, 3, 4}},
        {"rule level 0 on rule 1 keeps the destination",
         {255, 255, 255, 255},
         {1, 2, 3, 4},
         rule(1, 0, 4),
         {1, 2, 3, 4}},
        {"rule shift 4 level 256 turns rule 255 over",
         {9, 8, 7, 6},
         {1, 2, 3, 4},
         rule(255, 256, 4),
         {9, 8, 7, 6}},
        {"rule shift 4 level 128 (L 136) on rule 130: d 6",
         {255, 255, 0, 160},
         {0, 16, 255, 0},
         rule(130, 128, 4),
         {95, 105, 159, 60}},
        {"rule shift 6 level 100 (L 125) past the band on rule 60",
         {9, 8, 7, 6},
         {1, 2, 3, 4},
         rule(60, 100, 6),
         {9, 8, 7, 6}},
    };
    // Fresh one-pixel images for every case, so no case sees another's result.
    for (const Case& c : cases) {
        TABitmap src = Pixel(c.src[0], c.src[1], c.src[2], c.src[3]);
        TABitmap dst = Pixel(c.dst[0], c.dst[1], c.dst[2], c.dst[3]);
        c.draw(src, dst);
        EXPECT_EQ(BytesOf(dst), c.want) << c.what;
    }
}

TEST(Blends, NegativePositionAndRightOverhangClipToTheDestination) {
    std::mt19937 rng(3);
    TABitmap src = RandomImage(rng, 100, 2);
    // A new image's bytes are expected to be zero, which the untouched columns are checked
    // against.
    TABitmap dst(120, 2);
    // 100 wide at x −10: destination columns 0..89 from source columns 10..99.
    src.DrawFade(-10, 0, 100, 2, 0, 0, dst, 256);
    const Bytes untouched{};
    for (int32_t x = 0; x < 120; ++x) {
        // Row 1 is checked, so it must come from the second source row.
        const uint8_t* want = x < 90 ? PixelAt(src, x + 10, 1) : untouched.data();
        EXPECT_EQ(0, std::memcmp(PixelAt(dst, x, 1), want, 4)) << "column " << x;
    }
    // At x 70 the same rectangle is cut at the destination's width: columns 70..119.
    dst.Fill(0, 0, 0);
    src.DrawFade(70, 0, 100, 2, 0, 0, dst, 256);
    // The 50 drawn pixels are compared in one run, as the pixels of a row are contiguous.
    EXPECT_EQ(0, std::memcmp(PixelAt(dst, 70, 0), PixelAt(src, 0, 0), 50 * 4));
    // Column 69, just left of the rectangle, stays zero.
    EXPECT_EQ(0, std::memcmp(PixelAt(dst, 69, 0), untouched.data(), 4));
}

TEST(Blends, EmptyOr8BitImagesDrawNothing) {
    std::mt19937 rng(5);
    TABitmap src = RandomImage(rng, 8, 8);
    TABitmap map = RandomRuleMap(rng, 8, 8);
    TABitmap dst = RandomImage(rng, 8, 8);
    const TABitmap before = dst;
    TABitmap empty;
    // An empty source, an empty rule map, and an 8-bit map used as the source of a fade or a copy
    // all leave the destination as it was.
    empty.DrawFade(0, 0, 8, 8, 0, 0, dst, 256);
    empty.DrawAlpha(0, 0, 8, 8, 0, 0, dst, 256);
    src.DrawRule(0, 0, 8, 8, 0, 0, empty, dst, 256, 4);
    map.DrawFade(0, 0, 8, 8, 0, 0, dst, 256);
    map.CopyRect(0, 0, 8, 8, 0, 0, dst);
    EXPECT_TRUE(SameBytes(dst, before));
    // Drawing into an empty destination does nothing and gives it no pixels.
    src.DrawFade(0, 0, 8, 8, 0, 0, empty, 256);
    src.DrawRule(0, 0, 8, 8, 0, 0, map, empty, 256, 4);
    EXPECT_FALSE(empty.HasImage());
    TABitmap mapBefore = map;
    // An 8-bit map as the destination of an alpha blend is not changed either.
    src.DrawAlpha(0, 0, 8, 8, 0, 0, map, 256);
    EXPECT_TRUE(SameBytes(map, mapBefore));
}

// Positions and sizes at the ends of the 32-bit range must neither overflow nor draw.
TEST(Blends, ExtremeRectanglesAreSafe) {
    std::mt19937 rng(9);
    TABitmap src = RandomImage(rng, 16, 4);
    TABitmap dst = RandomImage(rng, 16, 4);
    const TABitmap before = dst;
    const int32_t big = INT32_MAX, small = INT32_MIN;
    // The first rectangle ends left of column 0, the second starts past any width, the third reads
    // sources at INT32_MIN, the fourth's clip moves a source start of INT32_MAX one further, the
    // last has negative sizes.
    const Area areas[] = {{small, 0, big, 4, 0, 0},
                          {big, 0, big, 4, 0, 0},
                          {0, 0, big, big, small, small},
                          {-1, -1, big, big, big, big},
                          {small, small, -1, -1, 0, 0}};
    for (const Area& a : areas) {
        src.DrawFade(a.dstX, a.dstY, a.width, a.height, a.srcX, a.srcY, dst, 256);
        // src serves as its own rule map, a 32-bit image read at the first byte of each pixel.
        src.DrawRule(a.dstX, a.dstY, a.width, a.height, a.srcX, a.srcY, src, dst, 256, 8);
    }
    EXPECT_TRUE(SameBytes(dst, before));
}

}  // namespace
}  // namespace kelvane::test
