#pragma once

// The engine's periodic tick (DXTimer1): a 1 ms timer that calls the tick while enabled,
// never inside itself and never while an application-modal dialog is open. While the engine
// only waits, it may hold the tick until a moment it names: the next tick then comes at
// that moment or with the next input event, whichever is first.

#include <QObject>
#include <QTimer>
#include <functional>

namespace kelvane::qt {

class TickSource final : public QObject {
public:
    // `tick` is told whether it is the tick that ends a hold at its moment; `hold_ended`
    // runs when a hold ends early, on input.
    TickSource(std::function<void(bool ends_hold)> tick, std::function<void()> hold_ended);

    // A disabled source stops its timer, so an engine that has stopped costs no wake-ups.
    // Enabling ends a hold.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // While enabled: no tick for `ms` milliseconds unless an input event arrives first.
    void HoldFor(int ms);
    bool Holding() const { return hold_timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTimeout(bool ends_hold);
    void EndHold();

    std::function<void(bool)> tick_;
    std::function<void()> hold_ended_;
    QTimer timer_;
    QTimer hold_timer_;
    bool enabled_ = false;
    bool running_ = false;
};

}  // namespace kelvane::qt
