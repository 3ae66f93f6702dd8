#include "platform/qt/TickSource.h"

#include <QApplication>
#include <QEvent>

namespace kelvane::qt {

TickSource::TickSource(std::function<void(bool)> tick, std::function<void()> hold_ended)
    : tick_(std::move(tick)), hold_ended_(std::move(hold_ended)) {
    // The timer wakes the event loop once per millisecond and otherwise lets it block, unlike
    // an idle handler that polls: a waiting game leaves the processor alone.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { OnTimeout(false); });
    hold_timer_.setTimerType(Qt::PreciseTimer);
    hold_timer_.setSingleShot(true);
    // The moment the hold names is the tick's: it runs then, not a millisecond later.
    QObject::connect(&hold_timer_, &QTimer::timeout, [this] {
        EndHold();
        OnTimeout(true);
    });
    QCoreApplication::instance()->installEventFilter(this);
}

void TickSource::SetEnabled(bool enabled) {
    enabled_ = enabled;
    hold_timer_.stop();
    if (!enabled) {
        timer_.stop();
    } else if (!timer_.isActive()) {
        timer_.start();
    }
}

void TickSource::HoldFor(int ms) {
    if (!enabled_) return;
    timer_.stop();
    hold_timer_.start(std::max(ms, 1));
}

void TickSource::EndHold() {
    hold_timer_.stop();
    if (enabled_ && !timer_.isActive()) timer_.start();
}

bool TickSource::eventFilter(QObject* watched, QEvent* event) {
    if (hold_timer_.isActive()) {
        switch (event->type()) {
            // What the player does, and what the window system does to the windows.
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::Enter:
            case QEvent::Leave:
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::WindowActivate:
            case QEvent::WindowDeactivate:
            case QEvent::ApplicationStateChange:
            case QEvent::Move:
            case QEvent::Show:
            case QEvent::Hide:
                EndHold();
                hold_ended_();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TickSource::OnTimeout(bool ends_hold) {
    // A tick processes messages, and a command among them may switch the tick off and on,
    // which starts a fresh timer that would fire inside the running tick. A modal dialog
    // opened between ticks would otherwise see the engine run underneath it.
    if (running_ || QApplication::activeModalWidget() != nullptr) return;
    running_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    tick_(ends_hold);
}

}  // namespace kelvane::qt
