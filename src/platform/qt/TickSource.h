#pragma once

// The engine's periodic tick (DXTimer1): a 1 ms timer that calls the tick while enabled,
// never inside itself and never while an application-modal dialog is open.

#include <QTimer>
#include <functional>

namespace kelvane::qt {

class TickSource final {
public:
    explicit TickSource(std::function<void()> tick);

    // A disabled source stops its timer, so an engine that has stopped costs no wake-ups.
    void SetEnabled(bool enabled);
    bool Enabled() const { return timer_.isActive(); }

private:
    void OnTimeout();

    std::function<void()> tick_;
    QTimer timer_;
    bool running_ = false;
};

}  // namespace kelvane::qt
