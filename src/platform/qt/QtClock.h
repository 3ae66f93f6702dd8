#pragma once

// The desktop clock: real milliseconds and real sleeps.

#include "platform/Platform.h"

namespace kelvane::qt {

class QtClock final : public Clock {
public:
    // Milliseconds of the monotonic clock (time since boot on Linux), wrapping at 2^32 like
    // GetTickCount.
    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;
};

}  // namespace kelvane::qt
