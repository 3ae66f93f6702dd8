#pragma once

// The desktop platform: Qt windows, timers, keyboard and dialogs behind the engine's
// boundary. Needs a QApplication; everything runs on its thread.

#include <chrono>
#include <memory>

#include "platform/Platform.h"
#include "platform/qt/DelayTimer.h"
#include "platform/qt/KeyState.h"
#include "platform/qt/PointerState.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/TickSource.h"
#include "platform/sdl_audio/SdlAudioOutput.h"

namespace kelvane::qt {

class DebugForm;
class FloatWindow;
class MainWindow;
class QueryDialog;
class QtDialogs;
class QtInput;
class QtWindows;

class QtPlatform final : public Platform {
public:
    // Creates the windows (main window hidden until shown, floating window hidden) and
    // starts the 10 ms timer; the tick starts disabled.
    QtPlatform();
    ~QtPlatform() override;

    Clock& GetClock() override { return clock_; }
    InputDevice& Input() override;
    Windows& GetWindows() override;
    Dialogs& GetDialogs() override;
    // The SDL sound output; its device opens when the engine first sets a stream.
    SdlAudioOutput& Audio() override { return audio_; }

    void SetTickEnabled(bool enabled) override;
    void HoldTickUntil(uint32_t tick_count, bool delay_timer_idle) override;
    // Events delivered meanwhile go to `sink`, even before one is attached.
    void ProcessMessages(EventSink& sink) override;
    void RequestClose() override;

    // The engine that receives window events, timer events and close requests from now on;
    // null drops them.
    void AttachSink(EventSink* sink);
    bool TickEnabled() const { return tick_.Enabled(); }
    bool TickHeld() const { return tick_.Holding(); }
    bool DelayTimerResting() const { return delay_timer_.Resting(); }
    bool ErrorShown() const;

    MainWindow& Main() { return *main_; }
    FloatWindow& Float() { return *float_; }
    DebugForm& Debug();
    QueryDialog& Query();

private:
    SdlAudioOutput audio_;
    EventSink* sink_ = nullptr;
    QtClock clock_;
    KeyState keys_;
    PointerState pointer_;
    std::unique_ptr<MainWindow> main_;
    FloatWindow* float_;  // owned by main_
    std::unique_ptr<QtInput> input_;
    std::unique_ptr<QtWindows> windows_;
    std::unique_ptr<QtDialogs> dialogs_;
    DelayTimer delay_timer_;
    std::chrono::steady_clock::time_point hold_moment_;  // the moment the last hold named
    TickSource tick_;
};

}  // namespace kelvane::qt
