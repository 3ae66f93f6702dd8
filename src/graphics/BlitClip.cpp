#include "graphics/BlitClip.h"

#include <algorithm>

namespace kelvane {
namespace {

// One axis of ClipToDest. 64-bit sums: script values can sit near the ends of the range.
bool ClipAxis(int32_t& dst, int32_t& size, int32_t& src, int32_t limit) {
    int64_t d = dst, n = size, s = src;
    if (d < 0 && d + n <= 0) return false;
    if (d >= limit) return false;
    if (d < 0) {
        n += d;
        s -= d;
        d = 0;
    }
    n = std::min<int64_t>(n, limit - d);
    if (n <= 0 || s > INT32_MAX) return false;
    dst = static_cast<int32_t>(d);
    size = static_cast<int32_t>(n);
    src = static_cast<int32_t>(s);
    return true;
}

// One axis of ClipToSource: the same cut seen from the source side.
bool CutAxis(int32_t& dst, int32_t& size, int32_t& src, int32_t limit) {
    int64_t d = dst, n = size, s = src;
    if (s < 0) {
        n += s;
        d -= s;
        s = 0;
    }
    n = std::min<int64_t>(n, int64_t{limit} - s);
    if (n <= 0) return false;
    dst = static_cast<int32_t>(d);
    size = static_cast<int32_t>(n);
    src = static_cast<int32_t>(s);
    return true;
}

}  // namespace

bool ClipToDest(BlitRect& rect, int32_t width, int32_t height) {
    return ClipAxis(rect.dstX, rect.width, rect.srcX, width) &&
           ClipAxis(rect.dstY, rect.height, rect.srcY, height);
}

bool ClipToSource(BlitRect& rect, int32_t width, int32_t height) {
    return CutAxis(rect.dstX, rect.width, rect.srcX, width) &&
           CutAxis(rect.dstY, rect.height, rect.srcY, height);
}

}  // namespace kelvane
