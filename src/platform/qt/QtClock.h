#pragma once

// The desktop clock: real milliseconds and real sleeps.

#include <chrono>
#include <optional>

#include "platform/Platform.h"

namespace kelvane::qt {

class QtClock final : public Clock {
public:
    // Milliseconds of the monotonic clock (time since boot on Linux), wrapping at 2^32 like
    // GetTickCount.
    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;

    // The next Sleep counts from `since` instead of from its call, and sleeps only what is
    // left: for a tick that was started late on purpose, its own sleep spent waiting for it.
    void CountNextSleepFrom(std::chrono::steady_clock::time_point since) { next_from_ = since; }
    void ForgetSleepStart() { next_from_.reset(); }

private:
    std::optional<std::chrono::steady_clock::time_point> next_from_;
};

}  // namespace kelvane::qt
