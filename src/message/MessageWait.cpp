// WaitMessage (task 0x6002): advancing, hiding the window, browsing the log, the wait marker.

#include "engine/Engine.h"
#include "message/MessageWindow.h"

namespace kelvane {
namespace {

// The wait marker is a 32 × 32 square at (752, 128) in the window, animated in eight frames of 55
// ms each.
constexpr int32_t kMarkerSize = 32;
constexpr int32_t kMarkerX = 752;
constexpr int32_t kMarkerY = 128;
constexpr int32_t kMarkerFrameMs = 55;

}  // namespace

std::u16string MessageWindow::VoicePath(int32_t index) const {
    if (index == -1) return {};
    return u"VOICE\\" + engine_.Script().VoiceTbl(index) + u".ogg";
}

void MessageWindow::LogCurrentPage() {
    const MessageState& msg = engine_.State().msg;
    log_.AddMsgLog(ListItem(engine_.Script().TextList(), msg.CurTextIdx),
                   VoicePath(msg.CurVoiceIdx));
}

// Overwrites MsgWipeBmp with the parts sheet's strip before showing it.
void MessageWindow::PresentEmptyFloat() {
    engine_.GetLayers().PartsBmp.CopyRect(0, 0, Layers::kWidth, Layers::kMsgHeight, 0,
                                          Layers::kMsgTop, MsgWipeBmp);
    engine_.GetPlatform().GetWindows().Present(WindowId::Float, MsgWipeBmp.View(),
                                               {0, 0, Layers::kWidth, Layers::kMsgHeight}, {0, 0});
    engine_.GetPlatform().GetClock().Sleep(1);
}

void MessageWindow::ClearFloatingWindow() {
    if (engine_.State().ItemMsgFloat) PresentEmptyFloat();
}

// On the main window, hiding puts the plain scene back into ScreenBmp and repaints, while showing
// presents MsgBmp, the finished page.
void MessageWindow::SetWindowShown(bool shown) {
    EngineState& state = engine_.State();
    if (state.ItemMsgFloat) {
        engine_.GetPlatform().GetWindows().ShowFloat(shown);
    } else if (shown) {
        Present(MsgBmp);
    } else {
        Layers& layers = engine_.GetLayers();
        layers.ScreenBmp.Assign(layers.SceneBmp);
        engine_.FormPaint();
    }
    state.msg.MsgShown = shown;
}

void MessageWindow::HideWindow() {
    SetWindowShown(false);
    engine_.State().input.KeyGuard = 25;
}

void MessageWindow::ShowWindowAgain() {
    SetWindowShown(true);
    engine_.State().input.KeyGuard = 25;
}

// Returns true only after switching to a log page. The caller must then return, since the task is
// now DispMessage.
bool MessageWindow::BrowseLog() {
    EngineState& state = engine_.State();
    MessageState& msg = state.msg;
    const InputState& in = state.input;
    // A log page goes through DispMessage from progress 0, where LogView sends it straight to full
    // progress. MakeMessage draws it in the log colour.
    auto show_entry = [&] {
        engine_.Sound().PlayVoice(log_.LogVoicePath[log_.LogPos - 1]);
        MakeMessage(log_.LogText[log_.LogPos - 1]);
        state.TaskCode = kTaskDispMessage;
        msg.MsgProgress = 0;
        state.input.KeyGuard = 15;
    };
    if (in.KeyPrev) {
        msg.AutoMode = false;
        // Entering log view starts from the current page, at LogPos 0.
        if (!msg.LogView) log_.LogPos = 0;
        msg.LogView = true;
        // Capped at 16, so LogText[16] to LogText[19] are never browsed.
        log_.LogPos = std::min(log_.LogPos + 1, MessageLog::kBrowsable);
        if (!log_.LogText[log_.LogPos - 1].empty()) {
            show_entry();
            return true;
        }
        // An empty entry undoes the step. With one page logged, a second KeyPrev moves to 2, finds
        // it empty and goes back to 1. With an empty log, it leaves log view.
        if (--log_.LogPos < 1) {
            log_.LogPos = 0;
            msg.LogView = false;
        }
    }
    if (in.KeyNext) {
        msg.AutoMode = false;
        if (!msg.LogView) log_.LogPos = 0;
        // Next only moves between log pages; from LogPos 1, the way back to the current page is
        // Return or a click.
        if (log_.LogPos >= 2) {
            --log_.LogPos;
            show_entry();
            return true;
        }
    }
    return false;
}

void MessageWindow::WaitMessage() {
    EngineState& state = engine_.State();
    MessageState& msg = state.msg;
    const InputState& in = state.input;
    if (state.sc.PopupEnabled()) state.PopupAttached = PopupMenu::PopupMenu1;
    if (msg.MsgShown) {
        // Leaving log view redraws the current page, or its choice, from the script text at full
        // progress, so it appears without the typing.
        if (msg.LogView) {
            if (in.KeyReturn || in.MouseClick) {
                msg.LogView = false;
                const std::u16string& text = ListItem(engine_.Script().TextList(), msg.CurTextIdx);
                if (msg.CurIsChoice) {
                    engine_.GetChoices().MakeSelect(text);
                    state.TaskCode = kTaskWaitSelect;
                } else {
                    MakeMessage(text);
                    state.TaskCode = kTaskDispMessage;
                }
                msg.MsgProgress = 255;
                return;
            }
        } else {
            // Return, Ctrl, a click or skipping advances the page and ends auto mode. Auto mode
            // alone advances once AutoClock, reset when the page finished, reaches the wait in
            // milliseconds: 3000 for a 3-second wait.
            bool manual = in.KeyReturn || in.KeyCtrl || msg.SkipNow || in.MouseClick;
            // In 64 bits: the pause comes from the system file, and its milliseconds may not fit 32.
            bool timed =
                msg.AutoMode && msg.AutoClock >= int64_t{state.sys.AutoWaitSec()} * 1000;
            if (manual || timed) {
                ClearFloatingWindow();
                if (manual) msg.AutoMode = false;
                msg.LogView = false;
                state.TaskCode = kTaskScript;
                if (in.KeyReturn) state.input.KeyGuard = 25;
                state.PopupAttached = PopupMenu::None;
                // The page is logged as it is left, so entry 0 is the page just read, with its
                // voice.
                LogCurrentPage();
                return;
            }
            if (in.KeySpace) {
                msg.AutoMode = false;
                HideWindow();
                return;
            }
        }
        // Runs both in and out of log view whenever nothing above has returned.
        if (BrowseLog()) return;
    } else if (in.KeySpace || in.KeyReturn || in.MouseClick) {
        ShowWindowAgain();
        return;
    }
    if (msg.MsgShown && !msg.LogView) DrawWaitMarker();
}

void MessageWindow::DrawWaitMarker() {
    // Each of the eight frames is held 55 ms: a TickCount of 1000 gives 1000 / 55 = 18, so frame
    // 2.
    uint32_t frame = engine_.GetPlatform().GetClock().TickCount() / kMarkerFrameMs % 8;
    TABitmap square(kMarkerSize, kMarkerSize);
    // The square starts as the page behind the marker, so transparent pixels show the page.
    MsgBmp.CopyRect(0, 0, kMarkerSize, kMarkerSize, kMarkerX, kMarkerY, square);
    const TABitmap& parts = engine_.GetLayers().PartsBmp;
    // Frame f is the square at (32f, 32) on the parts sheet.
    int32_t fx = static_cast<int32_t>(frame) * kMarkerSize, fy = kMarkerSize;
    const uint8_t* key = parts.Row(fy) + 4 * fx;
    for (int32_t y = 0; y < kMarkerSize; ++y) {
        const uint8_t* src = parts.Row(fy + y) + 4 * fx;
        uint8_t* dst = square.Row(y);
        for (int32_t x = 0; x < kMarkerSize; ++x, src += 4) {
            // The frame's top-left colour is transparent.
            if (src[0] == key[0] && src[1] == key[1] && src[2] == key[2]) continue;
            // Only blue, green and red are copied; the fourth byte keeps the page's value.
            dst[4 * x] = src[0], dst[4 * x + 1] = src[1], dst[4 * x + 2] = src[2];
        }
    }
    Windows& windows = engine_.GetPlatform().GetWindows();
    if (engine_.State().ItemMsgFloat) {
        windows.Present(WindowId::Float, square.View(), {0, 0, kMarkerSize, kMarkerSize},
                        {kMarkerX, kMarkerY});
    } else {
        windows.Present(WindowId::Main, square.View(), {0, 0, kMarkerSize, kMarkerSize},
                        {kMarkerX, Layers::kMsgTop + kMarkerY});
    }
}

}  // namespace kelvane
