#include "graphics/PictureScale.h"

namespace kelvane {

namespace {

constexpr int64_t kWidth = 800;
constexpr int64_t kHeight = 600;

// ceil(a / b) and floor(a / b) for b > 0 and any sign of a.
int64_t CeilDiv(int64_t a, int64_t b) {
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

Rect FitPicture(int32_t width, int32_t height) {
    int64_t w = width;
    int64_t h = height;
    // Width-bound when the screen is at least as tall, for its width, as the picture.
    if (w * kHeight <= h * kWidth) {
        h = w * kHeight / kWidth;
    } else {
        w = h * kWidth / kHeight;
    }
    return {static_cast<int32_t>((width - w) / 2), static_cast<int32_t>((height - h) / 2),
            static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

Point PictureToScreen(const Rect& shown, Point p) {
    return {shown.x + static_cast<int32_t>(CeilDiv(int64_t{p.x} * shown.width, kWidth)),
            shown.y + static_cast<int32_t>(CeilDiv(int64_t{p.y} * shown.height, kHeight))};
}

Point ScreenToPicture(const Rect& shown, Point screen) {
    if (shown.width <= 0 || shown.height <= 0) return {0, 0};
    return {static_cast<int32_t>(FloorDiv((int64_t{screen.x} - shown.x) * kWidth, shown.width)),
            static_cast<int32_t>(
                FloorDiv((int64_t{screen.y} - shown.y) * kHeight, shown.height))};
}

}  // namespace kelvane
