#pragma once

// The deterministic platform of the headless runner: a virtual clock set by the runner,
// input from a timed script, dialogs answered from that script, window surfaces as images.

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "graphics/TABitmap.h"
#include "platform/Platform.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/VirtualAudioOutput.h"

namespace kelvane {

class HeadlessPlatform : public Platform,
                         private Clock,
                         private InputDevice,
                         private Windows,
                         private Dialogs {
public:
    // `screen`: the virtual desktop's width and height. The main window's client area starts
    // centred on it, the floating window over its message strip.
    HeadlessPlatform(uint32_t clock_start, std::vector<InputEvent> events,
                     Point screen = {1280, 1024});

    // Sets the clock to clock_start + `ms` for the tick about to run.
    void SetTime(uint32_t ms) { now_ms_ = ms; }
    uint32_t Time() const { return now_ms_; }

    bool TickEnabled() const { return tick_enabled_; }
    // True while input events remain to be delivered.
    bool HasPendingInput() const { return next_event_ < events_.size(); }
    bool ErrorReported() const { return error_reported_; }
    const TABitmap& Surface(WindowId window) const {
        return window == WindowId::Main ? main_surface_ : float_surface_;
    }

    // Platform.
    Clock& GetClock() override { return *this; }
    InputDevice& Input() override { return *this; }
    Windows& GetWindows() override { return *this; }
    Dialogs& GetDialogs() override { return *this; }
    VirtualAudioOutput& Audio() override { return audio_; }
    void SetTickEnabled(bool enabled) override { tick_enabled_ = enabled; }
    void ProcessMessages(EventSink& sink) override;
    void RequestClose() override { close_requested_ = true; }

private:
    // Clock.
    uint32_t TickCount() override { return clock_start_ + now_ms_; }
    void Sleep(uint32_t) override {}
    // InputDevice.
    bool IsKeyHeld(Key key) override { return held_.count(key) != 0; }
    bool IsForeground() override { return focus_ != InputEvent::FocusTarget::None; }
    Point CursorScreen() override { return cursor_; }
    void SetCursorScreen(Point screen) override { cursor_ = screen; }
    void SetCursorVisible(bool) override {}
    // Windows.
    Point ClientToScreen(WindowId window, Point client) override;
    Point ScreenToClient(WindowId window, Point screen) override;
    void Present(WindowId window, PixelView source, Rect from, Point to) override;
    // Every tick's picture is kept, as the screenshots may be taken after any tick.
    bool PresentDue(WindowId) override { return true; }
    void ShowFloat(bool visible) override { float_visible_ = visible; }
    bool FloatShown() override { return float_visible_; }
    void PlaceFloat(Point screen) override { float_origin_ = screen; }
    bool SetFloatRegion(const std::vector<Rect>&) override { return true; }
    // Nothing follows a pointer that does not move on its own here.
    void StartFloatDrag() override {}
    void SetFullScreen(bool full) override;
    Rect MainClientRect() override { return main_client_; }
    // Chooses what the oldest waiting `menu ItemLoadT…` line names.
    std::optional<std::string> PopupMenuAt(const MenuModel& menu, Point screen) override;
    // The debug window has no picture here: the state dump shows what the engine keeps.
    void ShowDebugWindow(bool) override {}
    void SetDebugLabel(DebugLabel, const std::u16string&) override {}
    void SetDebugMemo(const std::vector<std::u16string>&) override {}
    // Dialogs.
    bool AskYesNo(const std::u16string& question) override;
    void ShowError(const std::string& message) override;
    void ShowWarning(const std::string& message) override;
    // Types the oldest waiting `comment` line's text; cancels when none waits.
    std::optional<std::u16string> InputComment(const std::u16string& comment) override;
    // Sets what the oldest waiting `options` line names and presses "戻る"; closes by the
    // title-bar button instead when the line ends in `close`, or when no line waits.
    bool EditOptions(OptionsControls& controls, OptionsSliderSink& sliders) override;

    void Deliver(const InputEvent& event, EventSink& sink);
    // Opens the attached context menu and chooses the event's item.
    void ChooseMenuItem(const InputEvent& event, EventSink& sink);
    // Moves every due answer, comment, options and load-list event not yet delivered into its
    // queue, so that an answer written at the same time as the dialog it answers is found.
    void CollectDueAnswers();
    // Queues an event that answers a dialog or the title's load list.
    void Queue(const InputEvent& event);

    uint32_t clock_start_;
    uint32_t now_ms_ = 0;
    std::vector<InputEvent> events_;
    std::vector<bool> consumed_;
    size_t next_event_ = 0;
    uint32_t next_timer_ms_ = 10;
    bool tick_enabled_ = false;
    bool close_requested_ = false;
    bool closed_ = false;
    bool error_reported_ = false;
    bool float_visible_ = false;
    Point screen_;
    Rect main_client_;  // scaled in full screen
    Point float_origin_;
    std::set<Key> held_;
    Point cursor_;
    InputEvent::FocusTarget focus_ = InputEvent::FocusTarget::Main;
    std::deque<bool> answers_;
    std::deque<InputEvent> comments_;
    std::deque<InputEvent> options_;
    std::deque<InputEvent> load_choices_;
    TABitmap main_surface_;
    TABitmap float_surface_;
    VirtualAudioOutput audio_;
};

}  // namespace kelvane
