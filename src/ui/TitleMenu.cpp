/*
 * Shows the title screen and runs its four items. DispTitleMenu hides the floating window, clears
 * the log, starts the title music, reads the background and parts sheet, and fades to the wait
 * task. Each tick, WaitTitleMenu copies the scene to the screen and lights the item under the
 * pointer from the parts sheet, then paints. On a click it acts on that item.
 */
#include "ui/TitleMenu.h"

#include "engine/Engine.h"

namespace kelvane {

int TitleMenu::HitTest(Point p) {
    // The right edge is inclusive (191 = 32 + 159), the bottom edge exclusive. For example, y =
    // 365 gives 1 + 45 / 40 = 2, the load item, while y = 480 gives 0.
    if (p.x < kLeft || p.x > kRight || p.y < kTop || p.y >= kTop + 4 * kItemHeight) return 0;
    return 1 + (p.y - kTop) / kItemHeight;
}

void TitleMenu::DispTitleMenu() {
    EngineState& state = engine_.State();
    Layers& layers = engine_.GetLayers();
    engine_.GetPlatform().GetWindows().ShowFloat(false);
    state.ItemMsgFloat = false;
    engine_.GetMessageWindow().Log().ClearMsgLog();
    engine_.Sound().PlayBGM(1, 1, 0);
    layers.ReadGraphics(kReads);
    layers.ClearBitmap(1);
    layers.ClearBitmap(2);
    layers.CreateMakeBMP();
    engine_.GetTransitions().StartMenuFade(kTaskWaitTitleMenu);
    state.sc.SetCursorShown(true);
    engine_.GetPlatform().Input().SetCursorVisible(true);
}

void TitleMenu::WaitTitleMenu() {
    EngineState& state = engine_.State();
    Layers& layers = engine_.GetLayers();
    engine_.GetMessageWindow().PrepareFontAhead();
    // The screen starts again from the plain scene each tick, so a lit item goes dark once the
    // pointer leaves it.
    layers.ScreenBmp.Assign(layers.SceneBmp);
    int item = HitTest(state.input.CursorMain);
    if (item != 0) {
        int32_t y = kTop + (item - 1) * kItemHeight;
        // The same rectangle is used on both sides because the parts sheet is laid out like the
        // screen.
        layers.PartsBmp.CopyRect(kLeft, y, kItemWidth, kItemHeight, kLeft, y, layers.ScreenBmp);
    }
    engine_.FormPaint();
    if (!state.input.MouseClick) return;
    switch (item) {
        case 1:
            StartNewGame();
            break;
        case 2:
            OpenLoadList();
            break;
        case 3:
            engine_.GetPlatform().RequestClose();
            break;
        case 4:
            state.TaskCode = kTaskDispAlbumMenu;
            break;
        default:
            break;
    }
}

void TitleMenu::OpenLoadList() {
    EngineState& state = engine_.State();
    Windows& windows = engine_.GetPlatform().GetWindows();
    // PopupAttached names the open popup only while PopupMenuAt runs.
    state.PopupAttached = PopupMenu::PopupMenu2;
    MenuModel list = engine_.GetSlotMenus().Fill(SlotMenus::Kind::LoadTitle);
    std::optional<std::string> chosen =
        windows.PopupMenuAt(list, windows.ClientToScreen(WindowId::Main, {320, 120}));
    state.PopupAttached = PopupMenu::None;
    if (!chosen) return;
    // The chosen name is matched back to slot n by position, and a disabled slot is ignored even
    // when its name matches.
    for (int n = 1; n <= SaveFiles::kSlotCount; ++n) {
        if (*chosen == list[n - 1].name && list[n - 1].enabled) {
            engine_.GetSaveLoad().ItemLoad1Click(n);
        }
    }
}

void TitleMenu::StartNewGame() {
    EngineState& state = engine_.State();
    Layers& layers = engine_.GetLayers();
    layers.ReadGraphic(9, 10, 0);
    state.sc.SetPopupEnabled(true);
    state.PopupAttached = PopupMenu::PopupMenu1;
    engine_.Sound().PlayBGM(0, 0, 0);
    // The floating message window shows an empty frame until the first message.
    MessageWindow& window = engine_.GetMessageWindow();
    window.PresentEmptyFloat();
    engine_.GetPlatform().GetWindows().ShowFloat(state.ItemMsgFloat);
    engine_.ClearReturnTbl();
    window.Log().ClearMsgLog();
    state.msg.SkipNow = false;
    state.msg.AutoMode = false;
    state.msg.ReadSkipMode = false;
    state.PlayMode = true;
    state.TaskCode = kTaskScript;
}

}  // namespace kelvane
