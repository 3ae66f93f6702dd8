/*
 * Turns raw keyboard and mouse state into the per-tick flags of InputState. Mouse events only set
 * latches. CheckKey converts the latches into one-tick flags that ClearTickFlags resets at the end
 * of the tick, and it samples keys and updates the skip modes. SampleCursor reads the pointer once
 * and maps it into both windows' client coordinates.
 */
#include "engine/InputSampler.h"

namespace kelvane {

void CheckKey(EngineState& state, InputDevice& device) {
    InputState& in = state.input;
    if (device.IsForeground()) {
        // Key flags are recomputed from scratch on every foreground tick.
        in.KeyReturn = in.KeyCtrl = in.KeySpace = in.KeyShift = false;
        in.KeyUp = in.KeyDown = in.KeyPrev = in.KeyNext = false;
        if (in.WheelUpLatch) in.WheelUpTick = true;
        if (in.WheelDownLatch) in.WheelDownTick = true;
        if (in.MouseLeftLatch) in.MouseClick = true;
        // While the repeat guard is nonzero, the action keys read as released, but Ctrl, Shift and
        // the wheel still register below.
        if (in.KeyGuard == 0) {
            in.KeySpace = device.IsKeyHeld(Key::Space);
            in.KeyReturn = device.IsKeyHeld(Key::Return);
            in.KeyUp = device.IsKeyHeld(Key::Up);
            in.KeyDown = device.IsKeyHeld(Key::Down);
            in.KeyPrev = device.IsKeyHeld(Key::PageUp);
            in.KeyNext = device.IsKeyHeld(Key::PageDown);
            if (device.IsKeyHeld(Key::F1)) in.KeyPrev = true;
            if (device.IsKeyHeld(Key::F2)) in.KeyNext = true;
        }
        in.KeyCtrl = device.IsKeyHeld(Key::Control);
        in.KeyShift = device.IsKeyHeld(Key::Shift);
        if (in.WheelUpTick) in.KeyPrev = true;
        if (in.WheelDownTick) in.KeyNext = true;

        MessageState& msg = state.msg;
        // Holding Ctrl skips only while the script task runs.
        if (state.TaskCode == kTaskScript) msg.SkipNow = in.KeyCtrl;
        // Any advancing input ends both skip modes. When Ctrl ends SkipMode, SkipNow still follows
        // the held Ctrl.
        if (in.KeyReturn || in.KeyCtrl || in.KeySpace || in.MouseClick) {
            msg.SkipMode = false;
            msg.ReadSkipMode = false;
        }
        if (msg.SkipMode) msg.SkipNow = true;
    }
    // Latches are dropped even in the background, so a click made while away never fires later.
    in.MouseLeftLatch = false;
    in.WheelUpLatch = false;
    in.WheelDownLatch = false;
}

void SampleCursor(InputState& in, InputDevice& device, Windows& windows) {
    in.CursorScreen = device.CursorScreen();
    in.CursorMain = windows.ScreenToClient(WindowId::Main, in.CursorScreen);
    in.CursorMsg = windows.ScreenToClient(WindowId::Float, in.CursorScreen);
}

void LatchMouseDown(InputState& in, MouseButton button) {
    // This assigns rather than sets, so the last press before the tick decides: a right press
    // after a left one cancels the click.
    in.MouseLeftLatch = button == MouseButton::Left;
}

void LatchWheel(InputState& in, bool up) {
    if (up) {
        in.WheelUpLatch = true;
    } else {
        in.WheelDownLatch = true;
    }
}

void ClearTickFlags(InputState& in) {
    in.WheelUpTick = false;
    in.WheelDownTick = false;
    in.MouseClick = false;
}

}  // namespace kelvane
