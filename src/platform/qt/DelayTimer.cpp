/*
 * Calls fire_ every 10 ms from a precise QTimer and records when each timed call came. Wake
 * replays the whole periods missed while resting and keeps the remainder for the next period.
 */
#include "platform/qt/DelayTimer.h"

namespace kelvane::qt {

DelayTimer::DelayTimer(Clock& clock, std::function<void()> fire)
    : clock_(clock), fire_(std::move(fire)), last_fire_ms_(clock.TickCount()) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(static_cast<int>(kPeriodMs));
    QObject::connect(&timer_, &QTimer::timeout, [this] { Fire(); });
    timer_.start();
}

void DelayTimer::Fire() {
    last_fire_ms_ = clock_.TickCount();
    fire_();
}

void DelayTimer::Rest() {
    timer_.stop();
    resting_ = true;
}

void DelayTimer::Wake() {
    if (!resting_) return;
    resting_ = false;
    // Unsigned arithmetic: last 1000, now 1037 gives 3 calls, and last_fire_ms_ becomes 1030.
    const uint32_t missed = (clock_.TickCount() - last_fire_ms_) / kPeriodMs;
    last_fire_ms_ += missed * kPeriodMs;
    for (uint32_t i = 0; i < missed; ++i) fire_();
    timer_.start();
}

}  // namespace kelvane::qt
