/*
 * Implements the engine image's storage, copying and simple drawing. Pixels live in one row-major
 * byte vector whose stride is width × bytesPerPixel_, so the same code serves 32-bit images and
 * 8-bit rule maps. Each writer calls Touch, and Stamp lazily draws a fresh number from a
 * process-wide counter, so that Assign can skip a copy whose pixels are already in place. Drawing
 * checks that both images are 32-bit and clips the rectangle before touching any row.
 */
#include "graphics/TABitmap.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "graphics/BlitClip.h"

namespace kelvane {
namespace {

// Images are drawn on the main thread only, but the count is cheap to keep exact anyway.
std::atomic<uint64_t> last_stamp{0};

}  // namespace

// Calling other.Stamp() rather than copying stamp_ resolves a pending restamp on the source first,
// so the copy and the source share a real number.
TABitmap::TABitmap(const TABitmap& other)
    : stamp_(other.Stamp()),
      width_(other.width_),
      height_(other.height_),
      bytesPerPixel_(other.bytesPerPixel_),
      pixels_(other.pixels_) {}

TABitmap& TABitmap::operator=(const TABitmap& other) {
    if (this == &other) return *this;
    stamp_ = other.Stamp();
    restamp_ = false;
    width_ = other.width_;
    height_ = other.height_;
    bytesPerPixel_ = other.bytesPerPixel_;
    pixels_ = other.pixels_;
    return *this;
}

// The counter is bumped before it is read, so the first number drawn is 1 and stays distinct from
// the 0 of an image that was never written.
uint64_t TABitmap::Stamp() const {
    if (restamp_) {
        stamp_ = last_stamp.fetch_add(1, std::memory_order_relaxed) + 1;
        restamp_ = false;
    }
    return stamp_;
}

void TABitmap::Force32() {
    if (Is32()) return;
    Touch();
    // Each byte of the 8-bit map becomes one pixel whose three colour bytes repeat it and whose
    // fourth byte stays 0.
    std::vector<uint8_t> grey(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        grey[4 * i] = grey[4 * i + 1] = grey[4 * i + 2] = pixels_[i];
    }
    pixels_ = std::move(grey);
    bytesPerPixel_ = 4;
}

TABitmap TABitmap::Grey(int32_t width, int32_t height, uint8_t grey) {
    TABitmap image(width, height);
    image.Fill(grey, grey, grey);
    return image;
}

void TABitmap::SetSize32(int32_t width, int32_t height) {
    // Force32 runs first so that Row below steps 4 bytes a pixel in the old image as well as the
    // new one.
    Force32();
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    Touch();
    // Width and height have already been clamped to zero or more here, so the size_t product
    // cannot come from a negative number.
    std::vector<uint8_t> resized(static_cast<size_t>(width) * height * 4);
    size_t keep = static_cast<size_t>(std::min(width, width_)) * 4;
    for (int32_t y = 0; keep > 0 && y < std::min(height, height_); ++y) {
        // Row(y) still uses the old width_, because width_ and height_ change only after the loop.
        // For example, going from 3 × 2 to 5 × 1 copies 12 bytes of row 0 and leaves the other 8
        // bytes zero.
        std::memcpy(resized.data() + static_cast<size_t>(y) * width * 4, Row(y), keep);
    }
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
}

void TABitmap::Assign(const TABitmap& other) {
    // When the stamps match, the pixels are already equal; the Is32 test keeps an 8-bit copy from
    // skipping the Force32 step.
    if (Stamp() == other.Stamp() && Is32()) return;  // already these pixels
    *this = other;
    Force32();
}

void TABitmap::Fill(uint8_t blue, uint8_t green, uint8_t red, uint8_t fourth) {
    Touch();
    if (!Is32()) {
        std::fill(pixels_.begin(), pixels_.end(), blue);
        return;
    }
    if (pixels_.empty()) return;
    // One row by hand, then copies of it.
    uint8_t* first = pixels_.data();
    for (int32_t x = 0; x < width_; ++x) {
        first[4 * x] = blue;
        first[4 * x + 1] = green;
        first[4 * x + 2] = red;
        first[4 * x + 3] = fourth;
    }
    // Each later row is a copy of row 0, which has just been filled pixel by pixel; a height of 1
    // copies nothing.
    for (int32_t y = 1; y < height_; ++y) std::memcpy(Row(y), first, static_cast<size_t>(Stride()));
}

PixelView TABitmap::View() const {
    if (!Is32()) return {};
    return {pixels_.data(), width_, height_, Stride()};
}

void TABitmap::CopyRect(int32_t dstX, int32_t dstY, int32_t width, int32_t height, int32_t srcX,
                        int32_t srcY, TABitmap& dst) const {
    if (!HasImage() || !dst.HasImage() || !Is32() || !dst.Is32()) return;
    BlitRect r{dstX, dstY, width, height, srcX, srcY};
    if (!ClipToDest(r, dst.width_, dst.height_) || !ClipToSource(r, width_, height_)) return;
    for (int32_t y = 0; y < r.height; ++y) {
        // memmove rather than memcpy, because dst may be this image and the source and destination
        // stretches of a row may then overlap.
        std::memmove(dst.Row(r.dstY + y) + 4 * r.dstX, Row(r.srcY + y) + 4 * r.srcX,
                     static_cast<size_t>(r.width) * 4);
    }
}

void TABitmap::CopyRectKeyed(int32_t dstX, int32_t dstY, int32_t width, int32_t height,
                             int32_t srcX, int32_t srcY, TABitmap& dst, Rgb key) const {
    if (!HasImage() || !dst.HasImage() || !Is32() || !dst.Is32()) return;
    BlitRect r{dstX, dstY, width, height, srcX, srcY};
    if (!ClipToDest(r, dst.width_, dst.height_) || !ClipToSource(r, width_, height_)) return;
    for (int32_t y = 0; y < r.height; ++y) {
        const uint8_t* from = Row(r.srcY + y) + 4 * r.srcX;
        uint8_t* to = dst.Row(r.dstY + y) + 4 * r.dstX;
        for (int32_t x = 0; x < r.width; ++x, from += 4, to += 4) {
            // The bytes are compared in memory order (blue, green, red) against the key's fields.
            // A pixel that is copied takes its fourth byte along.
            if (from[0] != key.blue || from[1] != key.green || from[2] != key.red) {
                std::memcpy(to, from, 4);
            }
        }
    }
}

void TABitmap::MergeMask(const TABitmap& mask, TABitmap& out, int32_t rows) const {
    // Built aside: out may be this image or the mask.
    const int32_t height = std::clamp(rows, 0, height_);
    // The constructor makes merged 32-bit at width_ × height with zero pixels, so every byte is
    // set by the loops below.
    TABitmap merged(width_, height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* colour = Row(y);
        uint8_t* to = merged.Row(y);
        for (int32_t x = 0; x < width_; ++x) {
            const uint8_t* c = colour + x * bytesPerPixel_;
            to[4 * x] = c[0];
            // An 8-bit source repeats its one byte into all three colour bytes.
            to[4 * x + 1] = c[Is32() ? 1 : 0];
            to[4 * x + 2] = c[Is32() ? 2 : 0];
        }
        // Rows below the mask, and columns right of it, get 255 in the following loop.
        int32_t inside = y < mask.height_ ? std::min(width_, mask.width_) : 0;
        const uint8_t* weight = inside > 0 ? mask.Row(y) : nullptr;
        for (int32_t x = 0; x < inside; ++x) to[4 * x + 3] = weight[x * mask.bytesPerPixel_];
        for (int32_t x = inside; x < width_; ++x) to[4 * x + 3] = 255;
    }
    out = std::move(merged);
}

void TABitmap::ExtractRuleMap(TABitmap& out) const {
    std::vector<uint8_t> map(static_cast<size_t>(width_) * height_);
    // Takes the first byte of each pixel: the blue byte of a 32-bit image, or the byte itself of a
    // map.
    for (size_t i = 0; i < map.size(); ++i) map[i] = pixels_[i * bytesPerPixel_];
    out.Touch();
    out.pixels_ = std::move(map);
    out.width_ = width_;
    out.height_ = height_;
    out.bytesPerPixel_ = 1;
}

}  // namespace kelvane
