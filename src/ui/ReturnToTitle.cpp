/*
 * Asks with the tick stopped whether to go back to the title. On yes, it loads script 1 and points
 * the script task at the step just before that script's first title-menu instruction.
 */
#include "ui/ReturnToTitle.h"

#include "engine/Engine.h"

namespace kelvane {
namespace {

constexpr char16_t kQuestion[] = u"タイトルに戻りますか？";

}  // namespace

int32_t ReturnToTitle::StepBeforeTitle(const ScriptTable& script) {
    for (int32_t step = 0; step < kScriptTblSteps; ++step) {
        TScriptStep s = script.Step(step);
        // A match at step 0 gives -1, the same value that no match returns.
        if (s.Code == OpSystem && s.Arg1 == kSysTitleMenu) return step - 1;
        if (s.Code == OpEnd) break;
    }
    return -1;
}

void ReturnToTitle::ItemTitleClick() {
    Platform& platform = engine_.GetPlatform();
    platform.SetTickEnabled(false);
    if (engine_.AskYesNo(kQuestion)) {
        EngineState& state = engine_.State();
        // The floating window keeps an empty frame until the title hides it.
        if (state.ItemMsgFloat) engine_.GetMessageWindow().PresentEmptyFloat();
        state.PopupAttached = PopupMenu::None;
        engine_.ReadScript(1);
        state.sc.SetCurStep(StepBeforeTitle(engine_.Script()));
        state.TaskCode = kTaskScript;
    }
    platform.SetTickEnabled(true);
}

}  // namespace kelvane
