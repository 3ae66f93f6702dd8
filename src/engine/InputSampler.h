#pragma once

// Input sampling of the tick: keyboard flags, mouse latches and pointer positions.

#include "engine/EngineState.h"
#include "platform/Platform.h"

namespace kelvane {

// CheckKey: samples the keyboard into the per-tick flags and turns the mouse latches into
// one-tick flags. With neither game window in the foreground, the flags keep their last
// sample and the latches are dropped.
void CheckKey(EngineState& state, InputDevice& input);

// Reads the pointer into CursorScreen, CursorMain and CursorMsg.
void SampleCursor(InputState& input, InputDevice& device, Windows& windows);

// The mouse events of both windows only set latches.
void LatchMouseDown(InputState& input, MouseButton button);
void LatchWheel(InputState& input, bool up);

// Clears the one-tick flags at the end of a tick.
void ClearTickFlags(InputState& input);

}  // namespace kelvane
