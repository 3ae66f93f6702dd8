#pragma once

// When a window may repaint: at most once per display frame, on a fixed grid of frame
// moments, so that a repaint that comes late does not push back the ones after it.

#include <cstdint>

namespace kelvane::qt {

class FramePacer {
public:
    // The frame for a display refreshing `refresh_hz` times a second, as the window system
    // gives it: its own, but no shorter than a sixtieth of a second (a faster display shows
    // a fade no better to a player, and each frame costs a blend and two copies). A rate it
    // does not know (0) or cannot mean counts as 60.
    static int64_t PeriodNs(double refresh_hz);

    explicit FramePacer(int64_t period_ns) : period_(period_ns) {}

    void SetPeriod(int64_t period_ns) { period_ = period_ns; }
    // Nanoseconds from `now` until the next repaint may come; 0 when it may come now.
    int64_t Wait(int64_t now) const { return next_ > now ? next_ - now : 0; }
    // A repaint came at `now`. The next may come one frame after the last frame moment, or,
    // when no repaint came for a whole frame (the picture was still, or the machine busy),
    // one frame after now.
    void Painted(int64_t now);

private:
    int64_t period_;
    int64_t next_ = 0;
};

}  // namespace kelvane::qt
