#include "platform/qt/TickSource.h"

#include <QApplication>

namespace kelvane::qt {

TickSource::TickSource(std::function<void()> tick) : tick_(std::move(tick)) {
    // The timer wakes the event loop once per millisecond and otherwise lets it block, unlike
    // an idle handler that polls: a waiting game leaves the processor alone.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { OnTimeout(); });
}

void TickSource::SetEnabled(bool enabled) {
    if (!enabled) {
        timer_.stop();
    } else if (!timer_.isActive()) {
        timer_.start();
    }
}

void TickSource::OnTimeout() {
    // A tick processes messages, and a command among them may switch the tick off and on,
    // which starts a fresh timer that would fire inside the running tick. A modal dialog
    // opened between ticks would otherwise see the engine run underneath it.
    if (running_ || QApplication::activeModalWidget() != nullptr) return;
    running_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    tick_();
}

}  // namespace kelvane::qt
