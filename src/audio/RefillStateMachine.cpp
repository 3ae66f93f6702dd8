/*
 * Turns start and middle notifications into refill requests, accepting them only in turn.
 */
#include "audio/RefillStateMachine.h"

namespace kelvane {

std::optional<RefillRequest> RefillStateMachine::OnStart(uint32_t position) {
    if (!expect_start_ || position > half_) return std::nullopt;
    expect_start_ = false;
    // The second half runs from half_ and is size_ - half_ bytes long, so an odd size's extra byte
    // falls there.
    return RefillRequest{half_, size_ - half_};
}

std::optional<RefillRequest> RefillStateMachine::OnMiddle(uint32_t position) {
    if (expect_start_ || position < half_) return std::nullopt;
    expect_start_ = true;
    return RefillRequest{0, half_};
}

}  // namespace kelvane
