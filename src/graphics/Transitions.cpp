/*
 * Runs the screen transitions as engine tasks polled once per frame. StartMenuFade records the
 * start and end ticks and switches the task. On its first call each effect snapshots the visible
 * screen into PrevScreenBmp, then on every frame that is due blends SceneBmp over that snapshot
 * into ScreenBmp. When the end tick passes, or a skip moves it, the effect shows SceneBmp whole,
 * frees its working images and hands over to the next task.
 */
#include "graphics/Transitions.h"

#include "engine/Engine.h"

namespace kelvane {

void Transitions::StartMenuFade(int32_t next_task) {
    EngineState& state = engine_.State();
    TransitionState& t = state.transition;
    // Frame 0 tells the fade that it still has to snapshot the screen on its next call.
    t.Frame = 0;
    state.TaskCode = kTaskEffect91;
    state.NextTaskCode = next_task;
    t.StartTick = Now();
    t.Duration = kMenuFadeMs;
    // This addition may wrap the 32-bit tick; Finished compares by difference, so a wrapped end
    // still works.
    t.EndTick = t.StartTick + kMenuFadeMs;
}

uint32_t Transitions::Now() {
    return engine_.GetPlatform().GetClock().TickCount();
}

void Transitions::Present() {
    engine_.FormPaint();
}

bool Transitions::FrameDue() {
    return engine_.GetPlatform().GetWindows().PresentDue(WindowId::Main);
}

void Transitions::SkipTest() {
    const EngineState& state = engine_.State();
    if (!state.sc.CursorShown()) return;
    const MessageState& msg = state.msg;
    if (state.input.KeyCtrl || msg.SkipNow || msg.SkipMode || msg.ReadSkipMode ||
        !state.sys.EffectsOn()) {
        // Setting the end one tick behind now makes the following Finished call true, so the
        // effect ends on this same call.
        engine_.State().transition.EndTick = Now() - 1;
    }
}

bool Transitions::Finished() {
    // Wrap-safe "now ≥ end tick".
    return static_cast<int32_t>(Now() - engine_.State().transition.EndTick) >= 0;
}

void Transitions::Fade(bool skippable, int32_t done_task) {
    EngineState& state = engine_.State();
    TransitionState& t = state.transition;
    Layers& layers = engine_.GetLayers();
    if (t.Frame == 0) {
        layers.PrevScreenBmp.Assign(layers.ScreenBmp);
        t.Frame = 1;
    }
    if (skippable) SkipTest();
    if (Finished()) {
        layers.ScreenBmp.Assign(layers.SceneBmp);
        layers.PrevScreenBmp = TABitmap();  // held only while a transition runs
        state.TaskCode = done_task;
        Present();
        return;
    }
    if (!FrameDue()) return;
    // The cast to int32_t turns a wrapped tick difference back into the true elapsed time.
    int64_t elapsed = static_cast<int32_t>(Now() - t.StartTick);
    // For a duration of 500 ms, 250 ms gives level 127. A zero duration avoids the division, and
    // DrawFade clamps anything above 256.
    int64_t level = t.Duration > 0 ? elapsed * 255 / t.Duration : elapsed * 255;
    layers.SceneBmp.DrawFadeOver(layers.PrevScreenBmp, layers.ScreenBmp,
                                 static_cast<uint16_t>(level));
    Present();
}

void Transitions::DispEffect_01() {
    Fade(true, kTaskScript);
}

void Transitions::DispEffect_91() {
    Fade(false, engine_.State().NextTaskCode);
}

void Transitions::DispEffect_11() {
    EngineState& state = engine_.State();
    TransitionState& t = state.transition;
    Layers& layers = engine_.GetLayers();
    if (t.Frame == 0) {
        layers.ReadGraphic(6, t.RulePicture, 0);
        layers.PrevScreenBmp.Assign(layers.ScreenBmp);
    }
    SkipTest();
    if (Finished()) {
        // Shown at once: the next message presents only its own strip, so an unpresented
        // final image would leave the old scene above it (say, after a skipped wipe).
        layers.ScreenBmp.Assign(layers.SceneBmp);
        layers.PrevScreenBmp = TABitmap();
        layers.RuleBmp = TABitmap();
        state.TaskCode = kTaskScript;
        Present();
        return;
    }
    if (!FrameDue()) {
        // The frame count advances even on frames that are not drawn, and the nonzero count stops
        // the rule picture from being read again.
        t.Frame += 4;
        return;
    }
    int64_t elapsed = static_cast<int32_t>(Now() - t.StartTick);
    // This scales to 280 rather than 255, presumably leaving room for the turnover band past the
    // top rule value; 500 ms of 1000 gives 140. Softness is the shift, and DrawRule treats
    // anything above 8 as 8.
    int64_t level = t.Duration > 0 ? elapsed * 280 / t.Duration : elapsed * 280;
    layers.SceneBmp.DrawRuleOver(layers.PrevScreenBmp, layers.RuleBmp, layers.ScreenBmp,
                                 static_cast<uint16_t>(level), static_cast<uint16_t>(t.Softness));
    Present();
    t.Frame += 4;
}

}  // namespace kelvane
