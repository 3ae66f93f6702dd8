#pragma once

// The engine's only view of the outside world. The engine core calls these interfaces and
// implements EventSink; a backend (Qt desktop or the headless runner) implements the rest.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(Point, Point) = default;
};

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Non-owning view of 32-bit pixels: blue, green, red, fourth byte (ignored when shown).
struct PixelView {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes per row
};

enum class Key { Return, Control, Shift, Space, Up, Down, PageUp, PageDown, F1, F2 };
enum class WindowId { Main, Float };
enum class MouseButton { Left, Right, Middle };

// Millisecond clock of the tick loop (GetTickCount semantics: wraps at 2^32).
class Clock {
public:
    // Every tick begins with a sleep of this length.
    static constexpr uint32_t kTickSleepMs = 2;

    virtual ~Clock() = default;
    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

// Keyboard, focus and pointer, sampled by the engine once per tick.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    // True while the key is held (the high bit of GetKeyState).
    virtual bool IsKeyHeld(Key key) = 0;
    // True when the main window or the floating message window is in the foreground.
    virtual bool IsForeground() = 0;
    virtual Point CursorScreen() = 0;
    virtual void SetCursorScreen(Point screen) = 0;
    // Pointer visibility over the main window.
    virtual void SetCursorVisible(bool visible) = 0;
};

// A context menu as the engine describes it; the backend shows it.
struct MenuItem {
    std::string name;     // the program's name, e.g. "ItemMsgSkip"; empty for a separator
    std::string caption;  // UTF-8
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItem> children{};  // the items of a submenu; empty for a plain item
};
using MenuModel = std::vector<MenuItem>;

// The debug window's labels, top to bottom, and its buttons.
enum class DebugLabel { Bgm, Mouse, Key, Task, MsgLog };
enum class DebugButton { Set, Clear, Random, Variables, MessageLog };

// The two game windows and their surfaces, and the debug window.
class Windows {
public:
    virtual ~Windows() = default;
    virtual Point ClientToScreen(WindowId window, Point client) = 0;
    virtual Point ScreenToClient(WindowId window, Point screen) = 0;
    // Copies `from` of `source` onto the window's surface at `to` and shows it.
    virtual void Present(WindowId window, PixelView source, Rect from, Point to) = 0;
    // False while a picture presented now would be replaced by a later one before the window
    // shows it (the display takes frames more slowly than the tick makes them): an animation
    // may then skip drawing its frame.
    virtual bool PresentDue(WindowId window) = 0;
    // Shows or hides the floating message window (hidden at start-up).
    virtual void ShowFloat(bool visible) = 0;
    virtual bool FloatShown() = 0;
    // Moves the floating window's client origin to `screen`.
    virtual void PlaceFloat(Point screen) = 0;
    // Gives the floating window the shape made of `rects` (client coordinates) and redraws
    // it; false when the window system refused the shape (the old one stays).
    virtual bool SetFloatRegion(const std::vector<Rect>& rects) = 0;
    // The floating window follows the pointer while the pressed button stays down, as if
    // dragged by a caption.
    virtual void StartFloatDrag() = 0;
    // Full screen: the main window covers its monitor without a frame and shows the 800 x 600
    // picture scaled to the largest size that keeps its shape, centred on black; client
    // coordinates stay those of the picture. Window mode: a fixed frame around an 800 x 600
    // client area, centred on the screen.
    virtual void SetFullScreen(bool full) = 0;
    // Where the main window's picture is on the screen, scaled in full screen.
    virtual Rect MainClientRect() = 0;
    // Opens `menu` as the main window's pop-up menu at `screen` and waits until it closes;
    // returns the name of the chosen item, or nothing when it closed without a choice.
    virtual std::optional<std::string> PopupMenuAt(const MenuModel& menu, Point screen) = 0;
    // The debug window (hidden at start-up): shows or hides it; sets a label's text or the
    // memo's lines, shown at once.
    virtual void ShowDebugWindow(bool visible) = 0;
    virtual void SetDebugLabel(DebugLabel label, const std::u16string& text) = 0;
    virtual void SetDebugMemo(const std::vector<std::u16string>& lines) = 0;
};

// The controls of the options dialog (TConfigForm). Defaults are the dialog's design state.
struct OptionsControls {
    bool EffOn = true;    // "あり"; "なし" (EffOff) otherwise
    bool ScrFull = false; // "フルスクリーン"; "標準ウィンドウ" (ScrWin) otherwise
    int Speed = 2;        // 1 "おそい" (MsgL), 2 "標準" (MsgM), 3 "はやい" (MsgH)
    int MsgAuto = 1;      // 1..10
    int BgmVol = 70;      // 0..100
    int VoiceVol = 100;
    int SeVol = 100;
    friend bool operator==(const OptionsControls&, const OptionsControls&) = default;
};

enum class OptionsSlider { BgmVol, VoiceVol, SeVol };

// Hears the volume sliders of the options dialog while it is open.
class OptionsSliderSink {
public:
    virtual ~OptionsSliderSink() = default;
    // The slider's position changed to `position`.
    virtual void SliderChanged(OptionsSlider slider, int position) = 0;
};

// Modal dialogs and message boxes. While one is open the engine's tick does not run.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The yes/no dialog: true for "OK", false for "キャンセル" or the title-bar button.
    virtual bool AskYesNo(const std::u16string& question) = 0;
    // An error message box (UTF-8 text): something failed and the engine stopped it.
    virtual void ShowError(const std::string& message) = 0;
    // A warning message box: something was wrong and the engine carries on (a damaged
    // system file replaced by defaults, say).
    virtual void ShowWarning(const std::string& message) = 0;
    // The save-comment dialog (TCommentForm), opened with `comment` in its edit box: the
    // edited text for "セーブ", nothing for "キャンセル" or the title-bar button.
    virtual std::optional<std::u16string> InputComment(const std::u16string& comment) = 0;
    // The options dialog, shown modally with `controls`; they follow what the player sets,
    // and every change of a volume slider's position reaches `sliders` at once. True when
    // closed with "戻る", false by the title-bar button.
    virtual bool EditOptions(OptionsControls& controls, OptionsSliderSink& sliders) = 0;
};

// What the window system delivers to the engine. Mouse, timer and menu events arrive while
// the engine processes pending messages (step 4 of its tick) or between ticks.
class EventSink {
public:
    virtual ~EventSink() = default;
    // The periodic tick (DXTimer1), called only while the tick is enabled, never re-entrantly.
    virtual void DXTimer1Timer() = 0;
    // The 10 ms window timer.
    virtual void DelayTimerTimer() = 0;
    // The window system needs the main window's picture again (it was uncovered or shown):
    // the engine presents its screen image, never an older copy.
    virtual void FormPaint() = 0;
    virtual void FormMouseDown(MouseButton button) = 0;
    // A button went down over the floating message window at `client`.
    virtual void MsgFormMouseDown(MouseButton button, Point client) = 0;
    // Alt+Return: switches between window and full screen.
    virtual void FullScreenKey() = 0;
    virtual void FormMouseWheel(bool up) = 0;
    // The main window was asked to close (close button or a menu command). Runs the quit
    // question and, when the answer is yes, the close steps; returns whether it closed.
    virtual bool FormCloseRequest() = 0;
    // The right button asks for the main window's context menu: runs the menu's opening
    // handler and returns its items, or nothing when no menu is attached.
    virtual std::optional<MenuModel> ContextMenuPopup() = 0;
    // An item of the menu just opened was chosen.
    virtual void ContextMenuCommand(const std::string& item) = 0;
    // A button of the debug window was pressed.
    virtual void DebugButtonClick(DebugButton button) = 0;
};

// The one sound stream the engine plays: 44,100 Hz, 16-bit signed little-endian, stereo
// (4 bytes a frame). Implemented by the engine's streaming buffer.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Fills `out` with the next `bytes` bytes (whole frames) of the stream and moves on.
    // Called by the output at its own pace, on its own thread.
    virtual void Pull(uint8_t* out, size_t bytes) = 0;
};

// How an output pulls: on a device thread in real time, or on the main thread at the start
// of each tick, following a virtual clock. The engine refills the stream on a thread of its
// own for the first and at once, while pulling, for the second.
enum class AudioPace { RealTime, VirtualClock };

// The sound output device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual AudioPace Pace() const = 0;
    // Plays `stream` from now on; null stops playing. Once this returns no Pull of an earlier
    // stream is running or will run. An output that cannot play pulls nothing: the engine
    // then runs silent.
    virtual void SetStream(AudioStream* stream) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual Clock& GetClock() = 0;
    virtual InputDevice& Input() = 0;
    virtual Windows& GetWindows() = 0;
    virtual Dialogs& GetDialogs() = 0;
    virtual AudioOutput& Audio() = 0;

    // Enables or disables the periodic tick (DXTimer1).
    virtual void SetTickEnabled(bool enabled) = 0;
    // Called after enabling the tick: until the clock's TickCount reaches `tick_count`,
    // a tick changes nothing unless input arrives, so the platform may run the next tick
    // only then or at the next input event. A platform may ignore it; the headless one
    // does, to keep its exact pace. `delay_timer_idle`: no voice plays, so the 10 ms timer
    // may rest during the hold as long as the periods it misses reach the engine before the
    // next tick or input event.
    virtual void HoldTickUntil(uint32_t tick_count, bool delay_timer_idle) {
        (void)tick_count;
        (void)delay_timer_idle;
    }
    // Delivers every pending window message to `sink` (Application.ProcessMessages).
    virtual void ProcessMessages(EventSink& sink) = 0;
    // Asks the main window to close through the normal close path: FormCloseRequest is
    // delivered with the next pending messages.
    virtual void RequestClose() = 0;
};

}  // namespace kelvane
