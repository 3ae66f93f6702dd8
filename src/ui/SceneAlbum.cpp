/*
 * Builds an album page, then handles its clicks each tick. DispScAlbumMenu draws the page,
 * covering locked cells and numbering the scenes already listed, then hands over to the wait task.
 * WaitScAlbumMenu adds a clicked scene to the scene list and numbers its cell, or starts the
 * replay when AddSceneTbl answers -1. It passes other buttons to ClickAlbumButton. Scenes are
 * found through SceneOf with the current AlbumPage.
 */
#include "ui/SceneAlbum.h"

#include <string>

#include "engine/Engine.h"
#include "graphics/TextAA.h"
#include "script/SceneList.h"
#include "ui/ExtrasTables.h"

namespace kelvane {
namespace {

constexpr char kNumberFont[] = "ＭＳ ゴシック";
constexpr int32_t kNumberHeight = 24;
constexpr Rgb kNumberColour{0, 255, 255};

}  // namespace

bool SceneAlbum::Unlocked(int entry) const {
    const EngineState& state = engine_.State();
    // Any nonzero system variable counts as unlocked.
    return state.sys.SysVar(SceneOf(state.AlbumPage, entry)) != 0;
}

void SceneAlbum::DrawListNumber(TABitmap& target, int entry, int32_t n) {
    Point cell = AlbumCell(entry);
    int32_t cx = cell.x + 4;
    int32_t cy = cell.y + 4;
    std::u16string text;
    // The digits of std::to_string are ASCII, so widening each char gives the UTF-16 text.
    for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
    TextFont outline{kNumberFont, kNumberHeight, Rgb{}};
    // Nine black passes at one-pixel offsets around (cx, cy) make the outline before the cyan
    // digits go on top.
    for (int32_t dy : {-1, 0, 1}) {
        for (int32_t dx : {-1, 0, 1}) DrawTextAA(target, cx + dx, cy + dy, outline, text);
    }
    DrawTextAA(target, cx, cy, TextFont{kNumberFont, kNumberHeight, kNumberColour}, text);
}

void SceneAlbum::DispScAlbumMenu() {
    EngineState& state = engine_.State();
    BuildExtrasScreen(
        engine_, 30 + state.AlbumPage, 36,
        [&] {
            Layers& layers = engine_.GetLayers();
            for (int entry = 1; entry <= kAlbumEntries; ++entry) {
                if (!Unlocked(entry)) CoverAlbumCell(engine_, entry);
            }
            // Numbers are drawn only after every cover is placed, so they sit on top of any
            // covered cell.
            for (int entry = 1; entry <= kAlbumEntries; ++entry) {
                int32_t n = GetSceneTbl(state, SceneOf(state.AlbumPage, entry));
                if (n != -1) DrawListNumber(layers.BgBmp, entry, n);
            }
        },
        kTaskWaitScAlbumMenu);
}

void SceneAlbum::WaitScAlbumMenu() {
    EngineState& state = engine_.State();
    AlbumHit hit = ShowAlbumPage(engine_, [this](int entry) { return Unlocked(entry); });
    // ShowAlbumPage runs every tick; only a click goes further.
    if (!state.input.MouseClick) return;
    if (hit.kind != AlbumHit::Kind::Entry) {
        ClickAlbumButton(state, hit, kTaskDispScAlbumMenu);
        return;
    }
    int32_t n = AddSceneTbl(state, SceneOf(state.AlbumPage, hit.entry));
    // Drawn on the scene, so it shows from the next tick on.
    if (n > 0) DrawListNumber(engine_.GetLayers().SceneBmp, hit.entry, n);
    // A result of 0 neither draws a number nor starts a replay.
    if (n == -1) StartReplay();
}

void SceneAlbum::StartReplay() {
    EngineState& state = engine_.State();
    engine_.GetLayers().ReadGraphic(9, 10, 0);
    state.sc.SetPopupEnabled(true);
    state.PopupAttached = PopupMenu::PopupMenu1;
    engine_.Sound().PlayBGM(0, 0, 0);
    engine_.ClearReturnTbl();

    // From the first scene of the list (or the next one that can be loaded).
    state.SceneTblPos = 0;
    engine_.GetInterpreter().PlayNextScene();

    state.msg.SkipNow = false;
    state.msg.AutoMode = false;
    state.msg.ReadSkipMode = false;
    // PlayMode is false here, while a new game from the title sets it true.
    state.PlayMode = false;

    // The floating message window shows an empty frame until the first message.
    engine_.GetMessageWindow().PresentEmptyFloat();
    engine_.GetPlatform().GetWindows().ShowFloat(state.ItemMsgFloat);
}

}  // namespace kelvane
