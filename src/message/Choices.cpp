/*
 * Splits a choice text into up to four options and draws each one twice: grey into MsgBmp and
 * green into MsgAuxBmp. WaitSelect runs each tick and restores the grey picture. It then lays the
 * 32-row strip of the hovered option from MsgAuxBmp over it and presents the result. A pick writes
 * the option's number to script variable 1, logs it and hands control back to the script task.
 * MakeSelect must run first, because it fills ChoiceText, ChoiceCount and both images.
 */
#include "message/Choices.h"

#include "engine/Engine.h"

namespace kelvane {

// Rows 456 to 583 make four bands of 32 rows: y 456 gives 1, y 520 gives 3 and y 583 gives 4.
int Choices::HoverMain(Point p) {
    if (p.x < 0 || p.x >= 800 || p.y < 456 || p.y > 583) return 0;
    return 1 + (p.y - 456) / kRowHeight;
}

// The band is y / 32, so y 32 gives 1 and y 159 gives 4; y 160 would give 5 and is capped to 4.
int Choices::HoverFloat(Point p) {
    if (p.x < 0 || p.x >= 800 || p.y < 32 || p.y > 160) return 0;
    return std::min(4, p.y / kRowHeight);
}

void Choices::MakeSelect(const std::u16string& text) {
    MessageWindow& window = engine_.GetMessageWindow();
    ChoiceLayout layout = LayoutChoice(text);
    ChoiceText = std::move(layout.options);
    ChoiceCount = layout.count;
    // Both images get the same empty window, so they differ only in the colour of the text.
    window.DrawEmptyWindow(window.MsgBmp);
    window.MsgAuxBmp.Assign(window.MsgBmp);
    TextFont normal{MessageWindow::kFontName, kFontHeight, kNormalColour};
    TextFont lit{MessageWindow::kFontName, kFontHeight, kHighlightColour};
    // All four rows are drawn; options past ChoiceCount are empty strings.
    for (int i = 0; i < kMaxOptions; ++i) {
        int32_t y = 35 + kRowHeight * i;
        window.DrawString(window.MsgBmp, MessageWindow::kTextX, y, ChoiceText[i], normal, false);
        window.DrawString(window.MsgAuxBmp, MessageWindow::kTextX, y, ChoiceText[i], lit, false);
    }
}

void Choices::WaitSelect() {
    EngineState& state = engine_.State();
    MessageState& msg = state.msg;
    const InputState& in = state.input;
    MessageWindow& window = engine_.GetMessageWindow();
    Layers& layers = engine_.GetLayers();
    bool floating = state.ItemMsgFloat;
    msg.AutoMode = false;
    if (state.sc.PopupEnabled()) state.PopupAttached = PopupMenu::PopupMenu1;
    if (!msg.MsgShown) {
        if (in.KeySpace || in.KeyReturn || in.MouseClick) window.ShowWindowAgain();
        return;
    }
    // Restores the unlit picture each tick, which removes last tick's highlight. Floating, this is
    // a fresh copy of MsgBmp; on the main window, MsgBmp goes into ScreenBmp's message strip.
    if (floating) {
        ChoiceViewBmp.Assign(window.MsgBmp);
    } else {
        window.MsgBmp.CopyRect(0, Layers::kMsgTop, Layers::kWidth, Layers::kMsgHeight, 0, 0,
                               layers.ScreenBmp);
    }
    int k = floating ? HoverFloat(in.CursorMsg) : HoverMain(in.CursorMain);
    // Bands past the last option count as no option, so they neither light up nor can be picked.
    if (k > ChoiceCount) k = 0;
    if (k != 0) {
        // Option k's text is drawn at y 35 + 32(k − 1), inside the strip that starts at y 32k. For
        // k = 2, rows 64 to 95 hold text drawn at y 67.
        int32_t row = kRowHeight * k;
        if (floating) {
            window.MsgAuxBmp.CopyRect(0, row, Layers::kWidth, kRowHeight, 0, row, ChoiceViewBmp);
        } else {
            window.MsgAuxBmp.CopyRect(0, Layers::kMsgTop + row, Layers::kWidth, kRowHeight, 0, row,
                                      layers.ScreenBmp);
        }
    }
    if (in.KeySpace) {
        window.HideWindow();
        return;
    }
    if (window.BrowseLog()) return;
    Windows& windows = engine_.GetPlatform().GetWindows();
    if (floating) {
        windows.Present(WindowId::Float, ChoiceViewBmp.View(),
                        {0, 0, Layers::kWidth, Layers::kMsgHeight}, {0, 0});
    } else {
        windows.Present(WindowId::Main, layers.ScreenBmp.View(),
                        {0, Layers::kMsgTop, Layers::kWidth, Layers::kMsgHeight},
                        {0, Layers::kMsgTop});
    }
    // Only a hovered option can be picked; its 1-based number goes to script variable 1.
    if (k != 0 && (in.KeyReturn || in.MouseClick)) {
        window.ClearFloatingWindow();
        state.sc.SetScVar(1, static_cast<int16_t>(k));
        window.Log().AddMsgLog(u"【選択肢】/" + ChoiceText[k - 1], {});
        state.TaskCode = kTaskScript;
        state.input.KeyGuard = 25;
    }
    if (in.KeyDown || in.KeyUp) {
        // Wraps at both ends. With nothing hovered (k is 0), Down goes to 1 and Up goes to
        // ChoiceCount.
        int next =
            in.KeyDown ? (k + 1 > ChoiceCount ? 1 : k + 1) : (k - 1 < 1 ? ChoiceCount : k - 1);
        // Floating, y 32·next + 16 lies inside HoverFloat's band for next, so the next tick lights
        // that option.
        if (floating) {
            engine_.SetCurPosM(16, kRowHeight * next + 16);
        } else {
            engine_.SetCurPos(16, Layers::kMsgTop + kRowHeight * next + 16);
        }
        state.input.KeyGuard = 15;
    }
}

}  // namespace kelvane
