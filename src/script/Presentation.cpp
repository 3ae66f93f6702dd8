// The instructions that hand over to the screen, message and choice tasks.

#include "engine/Engine.h"
#include "message/ReadMarks.h"
#include "script/Interpreter.h"

namespace kelvane {

bool Interpreter::Display() {
    EngineState& state = engine_.State();
    Layers& layers = engine_.GetLayers();
    layers.ShowScene();
    TransitionState& t = state.transition;
    uint32_t now = engine_.GetPlatform().GetClock().TickCount();
    if (arg1_ == 1) {
        t.Frame = 0;
        t.StartTick = now;
        t.Duration = arg2_ == 0 ? 500 : arg2_;
        t.EndTick = now + static_cast<uint32_t>(t.Duration);
        state.TaskCode = kTaskEffect01;
        return true;
    }
    if (arg1_ >= 41 && arg1_ <= 46) {
        t.Frame = 0;
        t.RulePicture = arg1_;
        t.Softness = arg3_;
        t.Duration = arg2_;
        t.StartTick = now;
        t.EndTick = now + static_cast<uint32_t>(t.Duration);
        if (t.Softness == 0) {
            t.Softness = 4;
        } else if (t.Softness < 0) {
            t.Softness = 1;
        } else if (t.Softness > 8) {
            t.Softness = 8;
        }
        state.TaskCode = kTaskEffect11;
        return true;
    }
    return false;
}

bool Interpreter::Message() {
    EngineState& state = engine_.State();
    MessageState& msg = state.msg;
    int32_t script = state.sc.CurScript();
    msg.CurTextIdx = arg1_;
    msg.CurVoiceIdx = arg2_;
    msg.CurIsChoice = false;
    if (msg.ReadSkipMode) {
        msg.SkipNow = CheckKidoku(state.sys, script, arg1_);
        msg.ReadSkipMode = msg.SkipNow;
    }
    MarkKidoku(state.sys, script, arg1_);
    if (!msg.SkipNow && arg2_ != -1) {
        engine_.Sound().PlayVoice(u"VOICE\\" + engine_.Script().VoiceTbl(arg2_) + u".ogg");
    }
    engine_.GetMessageWindow().MakeMessage(ListItem(engine_.Script().TextList(), arg1_));
    msg.MsgShown = true;
    msg.LogView = false;
    state.TaskCode = kTaskDispMessage;
    msg.MsgProgress = 0;
    return true;
}

bool Interpreter::Select() {
    EngineState& state = engine_.State();
    MessageState& msg = state.msg;
    msg.CurTextIdx = arg1_;
    msg.CurVoiceIdx = arg2_;
    msg.CurIsChoice = true;
    msg.SkipNow = msg.SkipMode = msg.ReadSkipMode = msg.AutoMode = false;
    engine_.GetChoices().MakeSelect(ListItem(engine_.Script().TextList(), arg1_));
    MessageWindow& window = engine_.GetMessageWindow();
    window.Present(window.MsgBmp);
    state.TaskCode = kTaskWaitSelect;
    return true;
}

}  // namespace kelvane
