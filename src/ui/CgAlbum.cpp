/*
 * Runs the picture album as four tasks that share AlbumPage, CgEntry and CgVariant in EngineState.
 * The menu display covers locked cells. The menu wait highlights the entry under the pointer and,
 * on a click, either opens the entry at variant 1 or passes buttons to ClickAlbumButton. The
 * viewer display loads the chosen picture. The viewer wait then steps to the next seen variant, or
 * returns to the menu.
 */
#include "ui/CgAlbum.h"

#include "engine/Engine.h"
#include "ui/ExtrasTables.h"

namespace kelvane {

bool CgAlbum::Unlocked(int entry) const {
    const EngineState& state = engine_.State();
    // Only variant 1 decides whether an entry opens; the seen flags of later variants do not.
    int16_t first = CgPicture(state.AlbumPage, entry, 1);
    return first != -1 && state.sys.CgSeen(first);
}

void CgAlbum::DispCgAlbumMenu() {
    const EngineState& state = engine_.State();
    BuildExtrasScreen(
        engine_, 20 + state.AlbumPage, 26,
        [&] {
            for (int entry = 1; entry <= kAlbumEntries; ++entry) {
                // Only entries that have a first picture get the cover.
                if (CgPicture(state.AlbumPage, entry, 1) != -1 && !Unlocked(entry)) {
                    CoverAlbumCell(engine_, entry);
                }
            }
        },
        kTaskWaitCgAlbumMenu);
}

void CgAlbum::WaitCgAlbumMenu() {
    EngineState& state = engine_.State();
    AlbumHit hit = ShowAlbumPage(engine_, [this](int entry) { return Unlocked(entry); });
    if (!state.input.MouseClick) return;
    if (hit.kind == AlbumHit::Kind::Entry) {
        state.CgEntry = hit.entry;
        // Variant 1 is always seen here, because Unlocked allowed the click.
        state.CgVariant = 1;
        state.TaskCode = kTaskDispCgAlbum;
    } else {
        ClickAlbumButton(state, hit, kTaskDispCgAlbumMenu);
    }
}

void CgAlbum::DispCgAlbum() {
    const EngineState& state = engine_.State();
    Layers& layers = engine_.GetLayers();
    // The picture goes to layer 0, and layers 1 and 2 are cleared, so nothing else shows over it.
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
