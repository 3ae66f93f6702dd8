// The tick and the waiting tasks.

#include <cstdint>
#include <exception>

#include "engine/Engine.h"
#include "engine/InputSampler.h"

namespace kelvane {

void Engine::DXTimer1Timer() {
    platform_.SetTickEnabled(false);
    Clock& clock = platform_.GetClock();
    clock.Sleep(Clock::kTickSleepMs);
    random_.Next();  // the sequence advances once per tick
    try {
        platform_.ProcessMessages(*this);
        if (closed_) return;
        CheckKey(state_, platform_.Input());
        SampleCursor(state_.input, platform_.Input(), platform_.GetWindows());
        tasks_.Run(state_.TaskCode);
        debug_window_.UpdateLabels();
    } catch (const std::exception& e) {
        // The tick ends here and stays off; the window stays open and can be closed.
        platform_.GetDialogs().ShowError(e.what());
        return;
    }
    ClearTickFlags(state_.input);
    platform_.SetTickEnabled(true);
    if (std::optional<uint32_t> until = QuietUntil()) {
        // A voice changes what the 10 ms timer counts when it ends, so it keeps running then.
        platform_.HoldTickUntil(*until, !sound_.VoicePlaying());
    }
}

void Engine::DelayTimerTimer() {
    // The auto-advance pause counts only time without a voice; after 24.9 days on one page
    // the clock stays at its largest value.
    int32_t& clock = state_.msg.AutoClock;
    if (!sound_.VoicePlaying()) clock = clock > INT32_MAX - 10 ? INT32_MAX : clock + 10;
    if (state_.input.KeyGuard > 0) --state_.input.KeyGuard;
}

void Engine::FormMouseDown(MouseButton button) {
    LatchMouseDown(state_.input, button);
}

void Engine::FormMouseWheel(bool up) {
    LatchWheel(state_.input, up);
}

void Engine::Wait() {
    // Wrap-safe: the deadline counts as reached at any uptime.
    uint32_t now = platform_.GetClock().TickCount();
    if (static_cast<int32_t>(now - static_cast<uint32_t>(state_.WaitUntil)) >= 0) {
        state_.TaskCode = kTaskScript;
    }
}

void Engine::WaitKey() {
    const InputState& in = state_.input;
    if (in.KeyReturn || in.KeyCtrl || in.MouseClick) state_.TaskCode = kTaskScript;
}

}  // namespace kelvane
