#include "ui/CgAlbum.h"

#include "engine/Engine.h"
#include "ui/ExtrasTables.h"

namespace kelvane {

bool CgAlbum::Unlocked(int entry) const {
    const EngineState& state = engine_.State();
    int16_t first = CgPicture(state.AlbumPage, entry, 1);
    return first != -1 && state.sys.CgSeen(first);
}

void CgAlbum::DispCgAlbumMenu() {
    const EngineState& state = engine_.State();
    BuildExtrasScreen(
        engine_, 20 + state.AlbumPage, 26,
        [&] {
            for (int entry = 1; entry <= kAlbumEntries; ++entry) {
                if (CgPicture(state.AlbumPage, entry, 1) != -1 && !Unlocked(entry)) {
                    CoverAlbumCell(engine_, entry);
                }
            }
        },
        kTaskWaitCgAlbumMenu);
}

void CgAlbum::WaitCgAlbumMenu() {
    EngineState& state = engine_.State();
    BeginExtrasFrame(engine_);
    AlbumHit hit = HitAlbumPage(state.input.CursorMain);
    if (hit.kind == AlbumHit::Kind::Entry && !Unlocked(hit.entry)) hit = {};
    HighlightAlbumHit(engine_, hit);
    engine_.FormPaint();
    if (!state.input.MouseClick) return;
    switch (hit.kind) {
        case AlbumHit::Kind::Entry:
            state.CgEntry = hit.entry;
            state.CgVariant = 1;
            state.TaskCode = kTaskDispCgAlbum;
            break;
        case AlbumHit::Kind::Previous:
            state.AlbumPage = TurnAlbumPage(state.AlbumPage, -1);
            state.TaskCode = kTaskDispCgAlbumMenu;
            break;
        case AlbumHit::Kind::Next:
            state.AlbumPage = TurnAlbumPage(state.AlbumPage, 1);
            state.TaskCode = kTaskDispCgAlbumMenu;
            break;
        case AlbumHit::Kind::Back:
            state.TaskCode = kTaskDispAlbumMenu;
            break;
        case AlbumHit::Kind::None:
            break;
    }
}

void CgAlbum::DispCgAlbum() {
    const EngineState& state = engine_.State();
    Layers& layers = engine_.GetLayers();
    layers.ReadGraphic(0, CgPicture(state.AlbumPage, state.CgEntry, state.CgVariant), 0);
    layers.ClearBitmap(1);
    layers.ClearBitmap(2);
    layers.CreateMakeBMP();
    engine_.GetTransitions().StartMenuFade(kTaskWaitCgAlbum);
}

void CgAlbum::WaitCgAlbum() {
    EngineState& state = engine_.State();
    BeginExtrasFrame(engine_);
    engine_.FormPaint();
    if (!state.input.KeyReturn && !state.input.MouseClick) return;
    // The next seen variant, or the page after the last one.
    for (;;) {
        ++state.CgVariant;
        int16_t picture = CgPicture(state.AlbumPage, state.CgEntry, state.CgVariant);
        if (state.CgVariant >= kCgVariants || picture == -1) {
            state.TaskCode = kTaskDispCgAlbumMenu;
            return;
        }
        if (state.sys.CgSeen(picture)) {
            state.TaskCode = kTaskDispCgAlbum;
            return;
        }
    }
}

}  // namespace kelvane
