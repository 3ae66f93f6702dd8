/*
 * Implements the engine clock on std::chrono's steady clock, and Sleep can count from an earlier
 * start.
 */
#include "platform/qt/QtClock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace kelvane::qt {

uint32_t QtClock::TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void QtClock::Sleep(uint32_t ms) {
    if (next_from_) {
        // The stored start is consumed, so it serves one Sleep; if the deadline has already
        // passed, there is no wait.
        const auto until = *std::exchange(next_from_, std::nullopt) + std::chrono::milliseconds(ms);
        std::this_thread::sleep_until(until);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace kelvane::qt
