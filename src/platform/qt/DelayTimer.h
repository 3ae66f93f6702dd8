#pragma once

// The 10 ms window timer (DelayTimer). It may rest while the tick is held and nothing it
// counts can change; the periods it missed are delivered at once when it wakes, so what it
// counts comes out as if it had run all along.

#include <QTimer>
#include <cstdint>
#include <functional>

#include "platform/Platform.h"

namespace kelvane::qt {

class DelayTimer final {
public:
    DelayTimer(Clock& clock, std::function<void()> fire);

    // Stops firing until Wake.
    void Rest();
    // Delivers the periods that passed while resting and runs on; does nothing when awake.
    void Wake();
    bool Resting() const { return resting_; }

private:
    void Fire();

    static constexpr uint32_t kPeriodMs = 10;
    Clock& clock_;
    std::function<void()> fire_;
    QTimer timer_;
    uint32_t last_fire_ms_;
    bool resting_ = false;
};

}  // namespace kelvane::qt
