/*
 * Runs a script step by step within one engine tick: Fetch advances CurStep and reads the step's
 * code and operands, resolving variable references, and Execute carries the step out, returning
 * true when the step hands the tick back, as messages, waits, jumps and task changes do.
 * TaskScript loops over the two until a step yields or a budget of steps, search scans or picture
 * work runs out, and then leaves the next step for the next tick. Between ticks ran_out_ picks the
 * pixel budget and warned_runaway_ silences repeated warnings.
 */
#include "script/Interpreter.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace kelvane {

void Interpreter::TaskScript() {
    scanned_ = 0;
    // Picture work is measured as growth from this point, so only this tick's work counts.
    pixel_work_at_start_ = PixelWork();
    // After a tick that ran out, the next one uses kRunawayPixelBudget, and only that one, since
    // ran_out_ is cleared here.
    const int64_t pixel_budget = ran_out_ ? kRunawayPixelBudget : kTickPixelBudget;
    ran_out_ = false;
    for (int64_t steps = 1;; ++steps) {
        Fetch();
        if (Execute()) return;
        int64_t pixels = PixelWork() - pixel_work_at_start_;
        // The count includes the step about to run and each step scanned in label and else
        // searches; a step that yields returns before this check, so its own cost is never tested.
        if (steps + 1 + scanned_ > kTickStepBudget || pixels > pixel_budget) {
            ran_out_ = true;
            WarnRunaway(steps, pixels);
            return;
        }
    }
}

int64_t Interpreter::PixelWork() const {
    const Layers& layers = engine_.GetLayers();
    // Decoded pixels are weighted by kDecodedPixelWork against drawn ones; TaskScript uses only
    // differences of this total.
    return layers.DecodedPixels() * kDecodedPixelWork + layers.DrawnPixels();
}

void Interpreter::WarnRunaway(int64_t steps, int64_t pixels) {
    // End the tick so the engine keeps running, and go on from here at the next one.
    if (warned_runaway_) return;
    // Only the first run-out is reported while warned_runaway_ stays set; later ones still end the
    // tick.
    warned_runaway_ = true;
    std::string what = "script " + std::to_string(engine_.State().sc.CurScript()) + " ran " +
                       std::to_string(steps) + " steps";
    if (scanned_ > 0) what += ", scanned " + std::to_string(scanned_) + " steps in searches";
    if (pixels > 0) {
        what += ", loaded and composed pictures worth " +
                std::to_string(pixels / kScreenPixels) + " screens of pixels";
    }
    // More steps scanned than run points at searches rather than at a loop of ordinary steps.
    const char* hint = scanned_ > steps
                           ? "an if/else key without its end marker, or a label search in a loop?"
                           : "a loop without a message, wait or transition?";
    Warn(what + " in one tick without yielding; going on at the next tick (" + hint + ")");
}

void Interpreter::Fetch() {
    ScBlock& sc = engine_.State().sc;
    // Wrapping increment: a step index run past the table must not overflow.
    int32_t step = static_cast<int32_t>(static_cast<uint32_t>(sc.CurStep()) + 1);
    sc.SetCurStep(step);
    TScriptStep s = engine_.Script().Step(step);
    cur_code_ = s.Code;
    cur_flag_ = s.Flag;
    // raw_arg1_ keeps the unresolved Arg1, which Store uses as the variable index.
    raw_arg1_ = arg1_ = s.Arg1;
    arg2_ = s.Arg2;
    arg3_ = s.Arg3;
    // Scenario variables first, then system variables: an operand with both bits reads
    // SysVar[ScVar[raw]].
    if (cur_flag_ & kArg1Var) arg1_ = sc.ScVar(arg1_);
    if (cur_flag_ & kArg2Var) arg2_ = sc.ScVar(arg2_);
    if (cur_flag_ & kArg3Var) arg3_ = sc.ScVar(arg3_);
    const SysBlock& sys = engine_.State().sys;
    // With both bits on Arg1 and ScVar 5 holding 3, a raw 5 resolves to SysVar 3.
    if (cur_flag_ & kArg1SysVar) arg1_ = sys.SysVar(arg1_);
    if (cur_flag_ & kArg2SysVar) arg2_ = sys.SysVar(arg2_);
    if (cur_flag_ & kArg3SysVar) arg3_ = sys.SysVar(arg3_);
}

bool Interpreter::Execute() {
    switch (cur_code_) {
        case OpBg: {
            Layers& layers = engine_.GetLayers();
            if (arg1_ == 0) layers.ClearBitmap(0);
            // The picture number is recorded in ScBlock whether or not it is 0, so a saved game
            // can rebuild layer 0 from it.
            engine_.State().sc.SetLayerPic(0, arg1_);
            if (arg1_ != 0) layers.ReplaceLayer(0, arg1_, 0);
            return false;
        }
        case OpChara: {
            Layers& layers = engine_.GetLayers();
            // Arg1 0 clears both character layers; 1 or 2 sets that layer's picture and its
            // position from Arg3, a picture of 0 clearing it; other values do nothing.
            if (arg1_ == 0) {
                layers.ClearBitmap(1);
                layers.ClearBitmap(2);
            } else if (arg1_ == 1 || arg1_ == 2) {
                if (arg2_ == 0) layers.ClearBitmap(arg1_);
                engine_.State().sc.SetLayerPic(arg1_, arg2_);
                engine_.State().sc.SetLayerPos(arg1_, arg3_);
                if (arg2_ != 0) layers.ReplaceLayer(arg1_, arg2_, arg3_);
            }
            return false;
        }
        case OpDisp:
            return Display();
        case OpBgm:
            engine_.Sound().PlayBGM(arg1_, arg2_, arg3_);
            return false;
        case OpSe:
            engine_.Sound().PlaySE(arg1_, arg2_, arg3_);
            return false;
        case OpJump:
            return Jump(false);
        case OpCall:
            return Jump(true);
        case OpReturn:
            return Return();
        case OpLet:
            Store(arg2_);
            return false;
        case OpAdd:
        case OpSub:
        case OpMul:
        case OpDiv:
        case OpMod:
            Arithmetic();
            return false;
        case OpMsg:
            return Message();
        case OpSelect:
            return Select();
        case OpIfEq:
        case OpIfNe:
        case OpIfLt:
        case OpIfGt:
            IfStep();
            return false;
        case OpElse:
            // Reached in order only at the end of a true branch, so it skips to the EndIf with the
            // same key.
            engine_.State().sc.SetCurStep(static_cast<int16_t>(GetElseStep(arg1_)));
            return false;
        case OpWait:
            return WaitStep();
        case OpSystem:
            return SystemStep();
        case OpEnd:
            return EndOfScript();
        default:
            return false;  // labels, end-if markers and unknown codes
    }
}

void Interpreter::Store(int16_t value) {
    // With neither bit set nothing is stored; with both, the same raw index is written in both
    // tables.
    if (cur_flag_ & kArg1Var) engine_.State().sc.SetScVar(raw_arg1_, value);
    if (cur_flag_ & kArg1SysVar) engine_.State().sys.SetSysVar(raw_arg1_, value);
}

void Interpreter::Arithmetic() {
    int32_t a = arg2_, b = arg3_, result = 0;
    switch (cur_code_) {
        case OpAdd:
            result = a + b;
            break;
        case OpSub:
            result = a - b;
            break;
        case OpMul:
            result = a * b;
            break;
        // C++ division truncates toward zero and the remainder takes the dividend's sign;
        // in 32 bits −32768 / −1 is 32768, which wraps back to −32768.
        case OpDiv:
            result = b == 0 ? 0 : a / b;
            break;
        case OpMod:
            result = b == 0 ? 0 : a % b;
            break;
    }
    // Truncated to 16 bits: 30000 + 30000 = 60000 stores −5536; division or remainder by zero
    // gives 0.
    arg1_ = static_cast<int16_t>(result);
    Store(arg1_);
}

void Interpreter::IfStep() {
    bool holds = cur_code_ == OpIfEq   ? arg2_ == arg3_
                 : cur_code_ == OpIfNe ? arg2_ != arg3_
                 : cur_code_ == OpIfLt ? arg2_ < arg3_
                                       : arg2_ > arg3_;
    // A condition that holds runs on into the body; a false one jumps to the matching Else or
    // EndIf step, and the next fetch starts after it.
    if (!holds) engine_.State().sc.SetCurStep(static_cast<int16_t>(GetElseStep(arg1_)));
}

bool Interpreter::WaitStep() {
    EngineState& state = engine_.State();
    if (arg1_ == 0) {
        state.TaskCode = kTaskWaitKey;
        return true;
    }
    if (arg1_ < 0) return false;
    uint32_t now = engine_.GetPlatform().GetClock().TickCount();
    // The sum wraps modulo 2^32: now 4294967000 plus 500 stores 204.
    state.WaitUntil = static_cast<int32_t>(now + static_cast<uint32_t>(arg1_));
    state.TaskCode = kTaskWait;
    return true;
}

}  // namespace kelvane
