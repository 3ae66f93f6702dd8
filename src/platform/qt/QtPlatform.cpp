#include "platform/qt/QtPlatform.h"

#include <QCoreApplication>

#include "platform/qt/FloatWindow.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtWindows.h"

namespace kelvane::qt {

QtPlatform::QtPlatform()
    : main_(std::make_unique<MainWindow>()),
      float_(new FloatWindow(*main_)),
      input_(std::make_unique<QtInput>(keys_, pointer_, *main_, *float_)),
      windows_(std::make_unique<QtWindows>(*main_, *float_)),
      dialogs_(std::make_unique<QtDialogs>(*main_)),
      delay_timer_(clock_,
                   [this] {
                       if (sink_ != nullptr) sink_->DelayTimerTimer();
                   }),
      tick_(
          [this](bool ends_hold) {
              delay_timer_.Wake();
              // Held past the named moment by the tick's own sleep, which is then spent.
              if (ends_hold) clock_.CountNextSleepFrom(hold_moment_);
              if (sink_ != nullptr) sink_->DXTimer1Timer();
              clock_.ForgetSleepStart();
          },
          // Input ends a hold and may open a menu or a dialog: the 10 ms timer runs again.
          [this] { delay_timer_.Wake(); }) {}

QtPlatform::~QtPlatform() = default;

InputDevice& QtPlatform::Input() {
    return *input_;
}

Windows& QtPlatform::GetWindows() {
    return *windows_;
}

DebugForm& QtPlatform::Debug() {
    return windows_->Debug();
}

QueryDialog& QtPlatform::Query() {
    return dialogs_->Query();
}

Dialogs& QtPlatform::GetDialogs() {
    return *dialogs_;
}

void QtPlatform::ProcessMessages(EventSink& sink) {
    EventSink* const attached = sink_;
    AttachSink(&sink);
    QCoreApplication::processEvents();
    AttachSink(attached);
}

void QtPlatform::SetTickEnabled(bool enabled) {
    delay_timer_.Wake();
    tick_.SetEnabled(enabled);
}

void QtPlatform::HoldTickUntil(uint32_t tick_count, bool delay_timer_idle) {
    // Wrap-safe, like every comparison of TickCount values.
    const auto ms = static_cast<int32_t>(tick_count - clock_.TickCount());
    if (ms <= 0) return;
    // The tick that ends the hold would sleep first and then look at the moment: it is run
    // that much later instead, a wake-up fewer.
    hold_moment_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    tick_.HoldFor(ms + static_cast<int>(Clock::kTickSleepMs));
    if (delay_timer_idle) delay_timer_.Rest();
}

void QtPlatform::RequestClose() {
    main_->close();
}

void QtPlatform::AttachSink(EventSink* sink) {
    sink_ = sink;
    main_->SetSink(sink);
    float_->SetSink(sink);
    windows_->SetDebugSink(sink);
}

bool QtPlatform::ErrorShown() const {
    return dialogs_->ErrorShown();
}

}  // namespace kelvane::qt
