#include "platform/qt/SurfaceBlit.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelvane::qt {

static_assert(std::endian::native == std::endian::little,
              "B,G,R,X bytes are QImage::Format_RGB32 only on little-endian machines");

namespace {

struct Span {
    int64_t source = 0;
    int64_t target = 0;
    int64_t length = 0;
};

// One axis of the copy, clipped to [0, source_size) and [0, target_size). 64-bit so that
// extreme engine values cannot overflow.
Span ClipAxis(int64_t source, int64_t target, int64_t length, int64_t source_size,
              int64_t target_size) {
    const int64_t cut = std::max({int64_t{0}, -source, -target});
    source += cut;
    target += cut;
    length = std::min({length - cut, source_size - source, target_size - target});
    return {source, target, std::max(length, int64_t{0})};
}

}  // namespace

QRect Blit(QImage& surface, const PixelView& source, const Rect& from, const Point& to) {
    if (source.pixels == nullptr) return {};
    const Span x = ClipAxis(from.x, to.x, from.width, source.width, surface.width());
    const Span y = ClipAxis(from.y, to.y, from.height, source.height, surface.height());
    if (x.length == 0 || y.length == 0) return {};

    // Only pixels that differ are written, and the rectangle around them is returned, so an
    // unchanged picture costs a comparison and no repaint.
    int64_t left = x.length;
    int64_t right = -1;
    int64_t top = -1;
    int64_t bottom = -1;
    for (int64_t row = 0; row < y.length; ++row) {
        const uint8_t* in = source.pixels + (y.source + row) * source.stride + x.source * 4;
        auto* out =
            reinterpret_cast<uint32_t*>(surface.scanLine(static_cast<int>(y.target + row))) +
            x.target;
        // The first and last pixel whose colour differs; the fourth byte is never shown.
        int64_t first = 0;
        int64_t last = x.length - 1;
        auto differs = [&](int64_t i) {
            uint32_t pixel;
            std::memcpy(&pixel, in + i * 4, sizeof pixel);
            return ((pixel ^ out[i]) & 0x00FFFFFFu) != 0;
        };
        while (first < x.length && !differs(first)) ++first;
        if (first == x.length) continue;
        while (!differs(last)) --last;
        for (int64_t i = first; i <= last; ++i) {
            uint32_t pixel;
            std::memcpy(&pixel, in + i * 4, sizeof pixel);
            out[i] = pixel | 0xFF000000u;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = row;
        bottom = row;
    }
    if (top < 0) return {};
    return QRect(static_cast<int>(x.target + left), static_cast<int>(y.target + top),
                 static_cast<int>(right - left + 1), static_cast<int>(bottom - top + 1));
}

}  // namespace kelvane::qt
