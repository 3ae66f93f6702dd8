/*
 * Builds and shows message pages. MakeMessage lays out the text and renders the finished page into
 * MsgBmp. DispMessage runs once per tick: at progress 0 it prepares the empty window in MsgWipeBmp
 * and the rule map in MsgAuxBmp. It then blends MsgBmp into MsgWipeBmp as progress grows and hands
 * over to the wait task when the page is complete. Present sends any of these images to the
 * floating window or to the main window's strip.
 */
#include "message/MessageWindow.h"

#include "engine/Engine.h"
#include "graphics/TextAA.h"
#include "graphics/TextFx.h"
#include "text/BitmapTextCanvas.h"
#include "text/Font.h"

namespace kelvane {
namespace {

constexpr int32_t kWidth = Layers::kWidth;
constexpr int32_t kHeight = Layers::kMsgHeight;
constexpr int32_t kTop = Layers::kMsgTop;

}  // namespace

void MessageWindow::CreateImages() {
    // The wipe's images outlive the wipe: a page shown again at once runs over the window
    // image the last wipe left.
    for (TABitmap* image : {&MsgBmp, &MsgWipeBmp, &MsgAuxBmp}) image->SetSize32(kWidth, kHeight);
}

void MessageWindow::PrepareFontAhead() {
    // A second call finds the future already set and starts nothing.
    if (font_ahead_.valid()) return;
    font_ahead_ = std::async(std::launch::async, [] { PrepareFont(kFontName); });
}

void MessageWindow::DrawEmptyWindow(TABitmap& out) {
    const Layers& layers = engine_.GetLayers();
    if (engine_.State().ItemMsgFloat) {
        layers.PartsBmp.CopyRect(0, 0, kWidth, kHeight, 0, kTop, out);
    } else {
        layers.SceneBmp.CopyRect(0, 0, kWidth, kHeight, 0, kTop, out);
        layers.MsgFrameBmp.DrawAlpha(0, 0, kWidth, kHeight, 0, 0, out, 255);
    }
}

void MessageWindow::DrawString(TABitmap& target, int32_t x, int32_t y, const std::u16string& text,
                               const TextFont& font, bool fast) {
    if (fast) {
        // The fast style of skipped pages: one plain draw.
        BitmapTextCanvas canvas(target);
        canvas.SetFont(font);
        DrawTextFx(0, x, y, text, font, kOutlineColour, canvas, engine_.Rng());
        return;
    }
    TextFont outline{font.name, font.height, kOutlineColour};
    // The outline is the text drawn in the outline colour at a 3 × 3 grid of 2-pixel offsets, with
    // the fill drawn on top afterwards.
    for (int32_t dy : {-2, 0, 2}) {
        for (int32_t dx : {-2, 0, 2}) DrawTextAA(target, x + dx, y + dy, outline, text);
    }
    DrawTextAA(target, x, y, font, text);
}

void MessageWindow::MakeMessage(const std::u16string& text) {
    EngineState& state = engine_.State();
    layout_ = LayoutMessage(text);
    state.msg.MsgLinesUsed = layout_.lines_used;
    DrawEmptyWindow(MsgBmp);
    bool log = state.msg.LogView;
    bool fast = state.msg.SkipNow;
    TextFont name{kFontName, kFontHeight, log ? kLogColour : kNameColour};
    TextFont body{kFontName, kFontHeight, log ? kLogColour : kTextColour};
    if (layout_.has_name) DrawString(MsgBmp, kTextX, kNameY, layout_.name, name, fast);
    // All three lines are drawn; unused lines are empty.
    for (int i = 0; i < kLineCount; ++i) {
        DrawString(MsgBmp, kTextX, kFirstLineY + kLineStep * i, layout_.lines[i], body, fast);
    }
}

void MessageWindow::Present(const TABitmap& image) {
    Windows& windows = engine_.GetPlatform().GetWindows();
    if (engine_.State().ItemMsgFloat) {
        windows.Present(WindowId::Float, image.View(), {0, 0, kWidth, kHeight}, {0, 0});
        return;
    }
    Layers& layers = engine_.GetLayers();
    // The page is also written into ScreenBmp's strip, so later copies from ScreenBmp include it.
    image.CopyRect(0, kTop, kWidth, kHeight, 0, 0, layers.ScreenBmp);
    windows.Present(WindowId::Main, image.View(), {0, 0, kWidth, kHeight}, {0, kTop});
}

void MessageWindow::DispMessage() {
    EngineState& state = engine_.State();
    MessageState& msg = state.msg;
    const InputState& in = state.input;
    Layers& layers = engine_.GetLayers();
    if (msg.MsgProgress == 0) {
        layers.ScreenBmp.Assign(layers.SceneBmp);
        DrawEmptyWindow(MsgWipeBmp);
        layers.MsgMaskPic.ExtractRuleMap(MsgAuxBmp);
    }
    MsgBmp.DrawRule(0, 0, kWidth, kHeight, 0, 0, MsgAuxBmp, MsgWipeBmp,
                    static_cast<uint16_t>(msg.MsgProgress), 6);
    Present(MsgWipeBmp);
    // A key, log view or skipping jumps straight to full progress.
    if (in.KeyReturn || in.KeyCtrl || in.MouseClick || msg.LogView || msg.SkipNow) {
        msg.MsgProgress = 255;
    }
    switch (state.sys.TextSpeed()) {
        case 1:
            msg.MsgProgress += 1;
            break;
        case 2:
            msg.MsgProgress += 4;
            break;
        case 3:
            msg.MsgProgress = 255;
            break;
        default:
            break;
    }
    // The target is 85 per line used: one line finishes at 85, three lines at 255. At text speed
    // 2, a two-line page needs 43 ticks, since 4 × 43 = 172 ≥ 170. With any other speed value,
    // progress grows only through the jump above.
    if (msg.MsgProgress < 85 * msg.MsgLinesUsed) return;
    Present(MsgBmp);
    // Progress returns to 0 so the next DispMessage starts with its setup, and AutoClock starts
    // the auto-advance wait afresh.
    msg.MsgProgress = 0;
    msg.AutoClock = 0;
    state.TaskCode = kTaskWaitMessage;
    if (in.KeyReturn) state.input.KeyGuard = 10;
}

}  // namespace kelvane
