/*
 * Manages the floating message window. Its shape comes from the parts sheet's strip, with the
 * strip's top-left colour as the transparent one. Clicks outside the text area drag the window.
 * Switching floating on or off redraws the current page or choice at full progress and places the
 * window over the main window's message strip.
 */
#include "message/MsgForm.h"

#include "engine/Engine.h"
#include "engine/InputSampler.h"

namespace kelvane {

namespace {

// The text area of the floating window, edges included.
constexpr int32_t kTextLeft = 13;
// A click at (5, 100) drags the window. A left click at (400, 100) is latched as input. Other
// buttons inside the area are ignored.
constexpr int32_t kTextRight = 785;
constexpr int32_t kTextTop = 29;
constexpr int32_t kTextBottom = 161;

}  // namespace

void MsgForm::ShapeFromParts() {
    Layers& layers = engine_.GetLayers();
    TABitmap shape(Layers::kWidth, Layers::kMsgHeight);
    layers.PartsBmp.CopyRect(0, 0, Layers::kWidth, Layers::kMsgHeight, 0, Layers::kMsgTop, shape);
    Windows& windows = engine_.GetPlatform().GetWindows();
    windows.Present(WindowId::Float, shape.View(), {0, 0, Layers::kWidth, Layers::kMsgHeight},
                    {0, 0});
    // The colour of pixel (0, 0) is taken as the transparent one.
    const uint8_t* key = shape.Row(0);
    form_rgn_.SetTransparentColor(key[0], key[1], key[2]);
    form_rgn_.BuildRegion(shape.View());
    // The game goes on with the window's old shape.
    if (!windows.SetFloatRegion(*form_rgn_.Region())) {
        engine_.GetPlatform().GetDialogs().ShowError("SetWindowRGNに失敗しました");
    }
}

void MsgForm::MouseDown(MouseButton button, Point client) {
    const bool text_area = client.x >= kTextLeft && client.x <= kTextRight &&
                           client.y >= kTextTop && client.y <= kTextBottom;
    if (!text_area) {
        engine_.GetPlatform().GetWindows().StartFloatDrag();
    } else if (button == MouseButton::Left) {
        LatchMouseDown(engine_.State().input, button);
    }
}

void MsgForm::ItemMsgFloatClick() {
    EngineState& state = engine_.State();
    MessageState& msg = state.msg;
    state.ItemMsgFloat = !state.ItemMsgFloat;
    if (state.ItemMsgFloat) {
        // The message strip leaves the main window.
        Layers& layers = engine_.GetLayers();
        layers.ScreenBmp.Assign(layers.SceneBmp);
        engine_.FormPaint();
    }
    msg.LogView = false;
    const std::vector<std::u16string>& texts = engine_.Script().TextList();
    // An index outside the text list's range gives an empty page.
    const std::u16string text =
        msg.CurTextIdx >= 0 && static_cast<size_t>(msg.CurTextIdx) < texts.size()
            ? texts[static_cast<size_t>(msg.CurTextIdx)]
            : std::u16string();
    if (msg.CurIsChoice) {
        engine_.GetChoices().MakeSelect(text);
        state.TaskCode = kTaskWaitSelect;
    } else {
        engine_.GetMessageWindow().MakeMessage(text);
        state.TaskCode = kTaskDispMessage;
    }
    msg.MsgProgress = 255;
    Place();
    engine_.GetPlatform().GetWindows().ShowFloat(state.ItemMsgFloat);
}

void MsgForm::Place() {
    Windows& windows = engine_.GetPlatform().GetWindows();
    // The floating window's corner goes to the screen point of the main window's message strip.
    windows.PlaceFloat(windows.ClientToScreen(WindowId::Main, {0, Layers::kMsgTop}));
}

}  // namespace kelvane
