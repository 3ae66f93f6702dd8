/*
 * Runs the music room as a display task and a wait task. Each tick, the wait task highlights the
 * piece or back button under the pointer; a click plays that piece, or restarts the music and
 * returns to the album menu.
 */
#include "ui/MusicRoom.h"

#include "engine/Engine.h"
#include "ui/ExtrasScreen.h"

namespace kelvane {

int MusicRoom::HitTest(Point p) {
    // Within the left strip only back's rows react; the rest of the strip hits nothing.
    if (p.x >= 10 && p.x < 80) return p.y >= 550 && p.y < 590 ? kBack : 0;
    // Pieces sit in 50-pixel bands from y 140. For example, y 470 gives 1 + 330 / 50 = 7.
    if (p.x >= 280 && p.x < 520 && p.y >= 140 && p.y < 481) return 1 + (p.y - 140) / 50;
    return 0;
}

void MusicRoom::DispBgmMenu() {
    engine_.Sound().PlayBGM(0, 0, 0);
    BuildExtrasScreen(engine_, 15, 16, {}, kTaskWaitBgmMenu);
}

void MusicRoom::WaitBgmMenu() {
    EngineState& state = engine_.State();
    BeginExtrasFrame(engine_);
    int hit = HitTest(state.input.CursorMain);
    if (hit == kBack) {
        HighlightBox(engine_, {10, 550, 70, 40});
    } else if (hit != 0) {
        HighlightBox(engine_, {280, 140 + 50 * (hit - 1), 240, 50});
    }
    engine_.FormPaint();
    // A click on no item does nothing.
    if (!state.input.MouseClick || hit == 0) return;
    if (hit == kBack) {
        engine_.Sound().PlayBGM(1, 1, 1);
        state.TaskCode = kTaskDispAlbumMenu;
    } else {
        engine_.Sound().PlayBGM(hit, 1, 1);
    }
}

}  // namespace kelvane
