#include "save/SaveLoad.h"

#include "engine/Engine.h"

namespace kelvane {

void SaveLoad::ItemSave1Click(int n) {
    EngineState& state = engine_.State();
    const SaveFiles& files = engine_.Saves();
    if (!files.CheckSaveFile(n)) files.CreateMissingSaveFile(n, state.sc);
    std::u16string old_comment;
    try {
        old_comment = engine_.GetSlotMenus().ReadSaveFileW(n).Comment();
    } catch (const SaveFileError&) {
        // A damaged slot can still be saved over; it just has no comment to offer.
    }
    // InputComment
    state.CommentShown = old_comment;
    state.DialogOk = false;
    std::optional<std::u16string> comment =
        engine_.GetPlatform().GetDialogs().InputComment(old_comment);
    if (!comment) return;
    state.sc.SetComment(*comment);
    state.DialogOk = true;

    state.sc.SetInUse();
    files.CreateSaveFile(n, state.sc);
    // Read marks and settings reach the disk with every save, not only at a normal close.
    files.CreateSystemFile(state.sys);
}

void SaveLoad::ItemLoad1Click(int n) {
    EngineState& state = engine_.State();
    // Read into a block of its own first, so that a bad slot changes nothing.
    ScBlock loaded;
    try {
        engine_.Saves().ReadSaveFile(n, loaded);
    } catch (const SaveFileError& e) {
        engine_.GetPlatform().GetDialogs().ShowError("cannot load slot " + std::to_string(n) +
                                                     ": " + e.what());
        return;
    }
    engine_.GetMessageWindow().Log().ClearMsgLog();
    state.sc = loaded;
    // The interpreter advances before it executes: this runs the saved step again.
    state.sc.SetCurStep(state.sc.CurStep() - 1);
    state.TaskCode = kTaskRestoreGame;
}

void SaveLoad::RestoreGame() {
    EngineState& state = engine_.State();
    ScBlock& sc = state.sc;
    Layers& layers = engine_.GetLayers();
    state.PlayMode = true;
    // The three layers, the parts sheet and the composed scene.
    layers.RebuildFromScBlock();
    engine_.Sound().PlayBGM(sc.BgmNo(), sc.BgmLoop(), 1);
    // Loading a script leaves CurStep alone: the saved step stays.
    if (sc.CurScript() != 0) engine_.ReadScript(sc.CurScript());
    for (int channel = 1; channel <= 2; ++channel) {
        if (sc.SeNo(channel) != 0) {
            engine_.Sound().PlaySE(channel, sc.SeNo(channel), sc.SeLoop(channel));
        }
    }
    layers.ReadGraphic(9, 10, 0);
    engine_.GetTransitions().StartMenuFade(kTaskScript);
    engine_.GetPlatform().GetWindows().ShowFloat(state.ItemMsgFloat);
}

}  // namespace kelvane
