/*
 * Runs the extras top menu as a pair of tasks. The display task builds the screen once. The wait
 * task then, every tick, highlights the item under the pointer and, on a click, sets the next task
 * code.
 */
#include "ui/AlbumMenu.h"

#include "engine/Engine.h"
#include "ui/ExtrasScreen.h"

namespace kelvane {

AlbumMenu::Item AlbumMenu::HitTest(Point p) {
    Item item = kNone;
    if (p.x >= 32 && p.x <= 391 && p.y >= 320 && p.y < 440) {
        // Rows 320..439 fall into 40-pixel bands numbered from 1 to match the Item values. For
        // example, y 365 gives 1 + 45 / 40 = 2, the scene album.
        item = static_cast<Item>(1 + (p.y - 320) / 40);
    }
    // Tested after the column. The bands end at 439 and back starts at 448, so the two areas never
    // compete.
    if (p.x < 160 && p.y >= 448 && p.y < 488) item = kBack;
    return item;
}

void AlbumMenu::DispAlbumMenu() {
    BuildExtrasScreen(engine_, 13, 14, {}, kTaskWaitAlbumMenu);
}

void AlbumMenu::WaitAlbumMenu() {
    EngineState& state = engine_.State();
    BeginExtrasFrame(engine_);
    Item item = HitTest(state.input.CursorMain);
    if (item == kBack) {
        HighlightBox(engine_, {0, 448, 160, 40});
    } else if (item != kNone) {
        HighlightBox(engine_, {32, 320 + 40 * (item - 1), 160, 40});
    }
    engine_.FormPaint();
    if (!state.input.MouseClick) return;
    switch (item) {
        case kMusicRoom:
            state.TaskCode = kTaskDispBgmMenu;
            break;
        case kSceneAlbum:
            // Each album opens on page 1. The scene album also zeroes SceneTbl first.
            state.SceneTbl.fill(0);
            state.AlbumPage = 1;
            state.TaskCode = kTaskDispScAlbumMenu;
            break;
        case kCgAlbum:
            state.AlbumPage = 1;
            state.TaskCode = kTaskDispCgAlbumMenu;
            break;
        case kBack:
            state.TaskCode = kTaskDispTitleMenu;
            break;
        case kNone:
            break;
    }
}

}  // namespace kelvane
