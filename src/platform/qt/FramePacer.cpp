#include "platform/qt/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace kelvane::qt {

int64_t FramePacer::PeriodNs(double refresh_hz) {
    constexpr double kMostHz = 60;
    // Below 24 Hz the figure is not a display's.
    const double hz =
        std::isfinite(refresh_hz) && refresh_hz >= 24 ? std::min(refresh_hz, kMostHz) : kMostHz;
    return std::llround(1e9 / hz);
}

void FramePacer::Painted(int64_t now) {
    next_ = now - next_ < period_ ? next_ + period_ : now + period_;
}

}  // namespace kelvane::qt
