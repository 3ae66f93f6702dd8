#pragma once

// Which half of the streaming ring to refill when the play position reaches the ring's start
// or its middle. Each half is requested exactly once per pass: the start notification asks
// for the second half, the middle one for the first, strictly in turn, beginning with a
// start. A notification out of turn, or one whose position does not agree with it, is
// ignored.

#include <cstdint>
#include <optional>

namespace kelvane {

struct RefillRequest {
    uint32_t offset = 0;
    uint32_t bytes = 0;
    friend bool operator==(RefillRequest, RefillRequest) = default;
};

class RefillStateMachine {
public:
    explicit RefillStateMachine(uint32_t ring_bytes) : size_(ring_bytes), half_(ring_bytes / 2) {}

    // The play position reached the start of the ring; `position` is where it is now.
    std::optional<RefillRequest> OnStart(uint32_t position);
    // The play position reached the middle.
    std::optional<RefillRequest> OnMiddle(uint32_t position);
    // The ring stopped: the next pass begins with a start notification again.
    void OnStop() { expect_start_ = true; }

    bool ExpectsStart() const { return expect_start_; }

private:
    uint32_t size_;
    uint32_t half_;
    bool expect_start_ = true;
};

}  // namespace kelvane
