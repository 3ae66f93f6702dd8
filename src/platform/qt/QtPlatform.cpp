#include "platform/qt/QtPlatform.h"

#include <QCoreApplication>

#include "platform/qt/DebugForm.h"
#include "platform/qt/FloatWindow.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/QueryDialog.h"

namespace kelvane::qt {

QtPlatform::QtPlatform()
    : main_(std::make_unique<MainWindow>()),
      debug_(std::make_unique<DebugForm>()),
      float_(new FloatWindow(*main_)),
      query_(new QueryDialog(main_.get())),
      input_(std::make_unique<QtInput>(keys_, pointer_, *main_, *float_)),
      windows_(std::make_unique<QtWindows>(*main_, *float_, *debug_)),
      dialogs_(std::make_unique<QtDialogs>(*query_, *main_)),
      tick_([this] {
          if (sink_ != nullptr) sink_->DXTimer1Timer();
      }) {
    // DelayTimer: a plain window timer, running from the start and through modal dialogs.
    delay_timer_.setTimerType(Qt::PreciseTimer);
    delay_timer_.setInterval(10);
    QObject::connect(&delay_timer_, &QTimer::timeout, [this] {
        if (sink_ != nullptr) sink_->DelayTimerTimer();
    });
    delay_timer_.start();
}

QtPlatform::~QtPlatform() = default;

InputDevice& QtPlatform::Input() {
    return *input_;
}

Windows& QtPlatform::GetWindows() {
    return *windows_;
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

void QtPlatform::HoldTickUntil(uint32_t tick_count) {
    // Wrap-safe, like every comparison of TickCount values.
    const auto ms = static_cast<int32_t>(tick_count - clock_.TickCount());
    if (ms > 0) tick_.HoldFor(ms);
}

void QtPlatform::RequestClose() {
    main_->close();
}

void QtPlatform::AttachSink(EventSink* sink) {
    sink_ = sink;
    main_->SetSink(sink);
    float_->SetSink(sink);
    debug_->SetSink(sink);
}

bool QtPlatform::ErrorShown() const {
    return dialogs_->ErrorShown();
}

}  // namespace kelvane::qt
