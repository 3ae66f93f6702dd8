// Labels, jumps, calls, returns, if/else markers and the end of a script.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "script/Interpreter.h"

namespace kelvane {

// Turns the name into its index in LabelList, then scans from step 0 for the OpLabel step whose
// Arg1 is that index; the scan stops at the first OpEnd, and each step looked at is added to
// scanned_, which TaskScript charges to the tick.
int32_t Interpreter::GetLabelStep(const std::u16string& name) const {
    const ScriptTable& script = engine_.Script();
    const auto& labels = script.LabelList();
    int32_t number = -1;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i] == name) {
            number = static_cast<int32_t>(i);
            break;
        }
    }
    for (int32_t step = 0; step < kScriptTblSteps; ++step, ++scanned_) {
        TScriptStep s = script.Step(step);
        if (s.Code == OpLabel && s.Arg1 == number) return step;
        if (s.Code == OpEnd) return -1;
    }
    return -1;
}

// Searches forward from the step after the current one for the first Else or EndIf with the same
// key, so nested if blocks need keys of their own; an OpEnd or the table's end gives -1, and the
// next fetch then runs step 0.
int32_t Interpreter::GetElseStep(int16_t key) const {
    const ScriptTable& script = engine_.Script();
    // Widened to 64 bits so CurStep + 1 cannot overflow; a negative start is clamped to step 0.
    int64_t from = int64_t{engine_.State().sc.CurStep()} + 1;
    for (int64_t step = from < 0 ? 0 : from; step < kScriptTblSteps; ++step, ++scanned_) {
        TScriptStep s = script.Step(static_cast<int32_t>(step));
        if ((s.Code == OpElse || s.Code == OpEndIf) && s.Arg1 == key) {
            return static_cast<int32_t>(step);
        }
        if (s.Code == OpEnd) return -1;
    }
    return -1;
}

bool Interpreter::Jump(bool call) {
    EngineState& state = engine_.State();
    ScBlock& sc = state.sc;
    if (call) {
        // A call pushes one entry: depth 0 becomes 1, and entry 1 holds the current script and the
        // call's own step, which Return restores so that the next fetch runs the step after the
        // call.
        int depth = sc.ReturnDepth() + 1;
        if (depth < 1 || depth > ScBlock::kReturnTblSize) {
            // The return table is full (or damaged): the call is refused and the script goes
            // on after it at the next tick, as after any call.
            Warn("script " + std::to_string(sc.CurScript()) + " step " +
                 std::to_string(sc.CurStep()) + ": call refused, the return table is full");
            state.TaskCode = kTaskScript;
            return true;
        }
        sc.SetReturnDepth(static_cast<int16_t>(depth));
        sc.SetReturnTbl(depth, {sc.CurScript(), static_cast<int16_t>(sc.CurStep())});
    }
    // Arg1 indexes the jump list for the label name, and a non-zero Arg2 loads that script first,
    // so the label is searched for in the target script.
    std::u16string name = ListItem(engine_.Script().JumpList(), arg1_);
    if (arg2_ != 0) engine_.ReadScript(arg2_);
    sc.SetCurStep(static_cast<int16_t>(GetLabelStep(name)));
    state.TaskCode = kTaskScript;
    return true;
}

bool Interpreter::Return() {
    EngineState& state = engine_.State();
    ScBlock& sc = state.sc;
    int depth = sc.ReturnDepth();
    // With an empty return table the step is ignored and the script goes on within the same tick.
    if (depth < 1) return false;
    ScBlock::ReturnEntry entry = sc.ReturnTbl(depth);
    sc.SetCurScript(entry.script);
    sc.SetCurStep(entry.step);
    sc.SetReturnDepth(static_cast<int16_t>(depth - 1));
    engine_.ReadScript(entry.script);
    state.TaskCode = kTaskScript;
    return true;
}

bool Interpreter::EndOfScript() {
    EngineState& state = engine_.State();
    ScBlock& sc = state.sc;
    if (state.PlayMode) {
        // Step -1 makes the next tick's fetch run step 0, so in play mode the script starts over
        // from its top.
        sc.SetCurStep(-1);
        state.TaskCode = kTaskScript;
        return true;
    }
    PlayNextScene();
    return true;
}

void Interpreter::PlayNextScene() {
    EngineState& state = engine_.State();
    ScBlock& sc = state.sc;
    for (;;) {
        int32_t pos = ++state.SceneTblPos;
        // SceneTblPos is advanced before use, and a position outside 1..kSceneTblSize reads as 0,
        // which ends the replay just as an empty entry does.
        int32_t next = pos >= 1 && pos <= EngineState::kSceneTblSize ? state.SceneTbl[pos] : 0;
        if (next == 0) break;
        engine_.Sound().PlayBGM(0, 0, 0);
        engine_.ReadScript(next);
        // A script that is not in the archive leaves the last one loaded: skip the scene
        // rather than replay another one.
        if (sc.CurScript() == next) {
            sc.SetCurStep(-1);
            state.TaskCode = kTaskScript;
            return;
        }
    }
    // The replay is over: back to the scene album of the title script.
    engine_.GetPlatform().GetWindows().ShowFloat(false);
    state.ItemMsgFloat = false;
    engine_.Sound().PlayBGM(9, 1, 0);
    engine_.ReadScript(1);
    // The step recorded by kSysTitleMenu in SystemStep, so that when script 1 runs again its next
    // fetch is the step after that one.
    sc.SetCurStep(state.ReplayReturnStep);
    state.SceneTbl.fill(0);
    state.TaskCode = kTaskDispScAlbumMenu;
}

bool Interpreter::SystemStep() {
    EngineState& state = engine_.State();
    // Steps that return true end the tick on a new task; the others only set state and let the
    // script go on.
    switch (arg1_) {
        case kSysTitleMenu:
            state.PlayMode = false;
            state.ReplayReturnStep = state.sc.CurStep();
            state.TaskCode = kTaskDispTitleMenu;
            return true;
        case kSysCursor:
            // Cursor, flag and popup settings are kept in ScBlock, so they are written with the
            // slot image.
            state.sc.SetCursorShown(arg2_ != 0);
            engine_.GetPlatform().Input().SetCursorVisible(arg2_ != 0);
            return false;
        case kSysFlag121:
            state.sc.SetScFlag121(arg2_ != 0);
            return false;
        case kSysPopup:
            state.sc.SetPopupEnabled(arg2_ != 0);
            return false;
        case kSysFloatWindow:
            if (state.ItemMsgFloat) engine_.GetPlatform().GetWindows().ShowFloat(arg2_ != 0);
            return false;
        case kSysRandom:
            // A negative range leaves ScVar 1 unchanged.
            if (arg2_ >= 0) {
                state.sc.SetScVar(
                    1, static_cast<int16_t>(engine_.Rng().Uniform(static_cast<uint32_t>(arg2_))));
            }
            return false;
        default:
            return false;
    }
}

}  // namespace kelvane
