// The blends of TABitmap: checks, clipping, then one row kernel call per row.

#include <algorithm>
#include <cstring>

#include "graphics/BlendRows.h"
#include "graphics/BlitClip.h"
#include "graphics/TABitmap.h"

namespace kelvane {
namespace {

// Rule bytes gathered from a 32-bit rule image, a stretch of a row at a time.
constexpr int32_t kRuleChunk = 256;

// dst := under, each row followed at once by blend(y) while it is in the cache.
template <typename Blend>
void CopyEachRowThen(const TABitmap& under, TABitmap& dst, Blend blend) {
    // The 8-bit case converts the whole map and then blends every row, so it gets none of the
    // row-at-a-time cache benefit.
    if (!under.Is32()) {  // an 8-bit map: converted whole, as Assign does
        dst.Assign(under);
        for (int32_t y = 0; y < dst.Height(); ++y) blend(y);
        return;
    }
    // SetSize32 also forces dst to 32-bit, so the memcpy of a 32-bit under row fits its stride
    // exactly.
    dst.SetSize32(under.Width(), under.Height());
    for (int32_t y = 0; y < dst.Height(); ++y) {
        std::memcpy(dst.Row(y), under.Row(y), static_cast<size_t>(under.Stride()));
        blend(y);
    }
}

}  // namespace

void TABitmap::DrawFade(int32_t dstX, int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                        int32_t srcY, TABitmap& dst, uint16_t opacity) const {
    if (!HasImage() || !dst.HasImage() || !Is32() || !dst.Is32()) return;
    BlitRect r{dstX, dstY, width, height, srcX, srcY};
    if (!ClipToDest(r, dst.width_, dst.height_) || !ClipToSource(r, width_, height_)) return;
    auto fade = BestBlendRows().fade;
    // Opacity 256 is a full copy of the source, and anything larger is treated as 256; for
    // example, opacity 300 is used as 256.
    uint32_t a = std::min<uint32_t>(opacity, 256);
    for (int32_t y = 0; y < r.height; ++y) {
        // The row kernel is fetched once per call and reused for every row.
        fade(Row(r.srcY + y) + 4 * r.srcX, dst.Row(r.dstY + y) + 4 * r.dstX, r.width, a);
    }
}

void TABitmap::DrawFadeOver(const TABitmap& under, TABitmap& dst, uint16_t opacity) const {
    // The lambda captures dst by reference, so dst.width_ is read after CopyEachRowThen has
    // resized dst; each call blends exactly one row, y, across the full width.
    CopyEachRowThen(under, dst,
                    [&](int32_t y) { DrawFade(0, y, dst.width_, 1, 0, y, dst, opacity); });
}

void TABitmap::DrawRuleOver(const TABitmap& under, const TABitmap& rule, TABitmap& dst,
                            uint16_t level, uint16_t shift) const {
    CopyEachRowThen(under, dst, [&](int32_t y) {
        DrawRule(0, y, dst.width_, 1, 0, y, rule, dst, level, shift);
    });
}

void TABitmap::DrawAlpha(int32_t dstX, int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                         int32_t srcY, TABitmap& dst, uint16_t opacity) const {
    if (!HasImage() || !dst.HasImage() || !Is32() || !dst.Is32()) return;
    BlitRect r{dstX, dstY, width, height, srcX, srcY};
    if (!ClipToDest(r, dst.width_, dst.height_) || !ClipToSource(r, width_, height_)) return;
    auto alpha = BestBlendRows().alpha;
    uint32_t p = std::min<uint32_t>(opacity, 256);
    for (int32_t y = 0; y < r.height; ++y) {
        alpha(Row(r.srcY + y) + 4 * r.srcX, dst.Row(r.dstY + y) + 4 * r.dstX, r.width, p);
    }
}

void TABitmap::DrawRule(int32_t dstX, int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                        int32_t srcY, const TABitmap& rule, TABitmap& dst, uint16_t level,
                        uint16_t shift) const {
    if (!HasImage() || !rule.HasImage() || !dst.HasImage() || !Is32() || !dst.Is32()) return;
    BlitRect r{dstX, dstY, width, height, srcX, srcY};
    if (!ClipToDest(r, dst.width_, dst.height_) || !ClipToSource(r, width_, height_)) return;
    // The rule map is read at destination positions: cut the rectangle to it as a source seen
    // from the destination's side.
    BlitRect onRule{r.srcX, r.srcY, r.width, r.height, r.dstX, r.dstY};
    if (!ClipToSource(onRule, rule.width_, rule.height_)) return;
    r = {onRule.srcX, onRule.srcY, onRule.width, onRule.height, onRule.dstX, onRule.dstY};

    uint32_t s = std::min<uint32_t>(shift, 8);
    // With shift 8, e = 256 and level 280 gives L = 280 × 512 >> 8 = 560; with shift 0, level 256
    // gives 257. The mask keeps L within the kernel's 16 bits.
    uint32_t l = ((uint32_t{level} * ((1u << s) + 256)) >> 8) & 0xFFFF;
    auto ruleRow = BestBlendRows().rule;
    for (int32_t y = 0; y < r.height; ++y) {
        const uint8_t* from = Row(r.srcY + y) + 4 * r.srcX;
        uint8_t* to = dst.Row(r.dstY + y) + 4 * r.dstX;
        // The rule is indexed by the destination row and column, not by the source's.
        const uint8_t* map = rule.Row(r.dstY + y) + rule.bytesPerPixel_ * r.dstX;
        if (rule.bytesPerPixel_ == 1) {
            ruleRow(from, map, to, r.width, l, s);
            continue;
        }
        // A 32-bit rule has its blue bytes packed into a stack buffer, so the kernel always sees
        // one byte per pixel. A width of 600 runs as chunks of 256, 256 and 88.
        uint8_t blue[kRuleChunk];
        for (int32_t x = 0; x < r.width; x += kRuleChunk) {
            int32_t n = std::min(kRuleChunk, r.width - x);
            for (int32_t i = 0; i < n; ++i) blue[i] = map[4 * (x + i)];
            ruleRow(from + 4 * x, blue, to + 4 * x, n, l, s);
        }
    }
}

}  // namespace kelvane
