#pragma once

// Keyboard, focus and pointer for the engine.

#include "platform/Platform.h"

namespace kelvane::qt {

class GameWindow;
class KeyState;
class PointerState;

class QtInput final : public InputDevice {
public:
    QtInput(const KeyState& keys, PointerState& pointer, GameWindow& main, GameWindow& floating);

    bool IsKeyHeld(Key key) override;
    // The active window is one of the two game windows (not a dialog, not another program),
    // or a press on one of them has just brought it to the front.
    bool IsForeground() override;
    Point CursorScreen() override;
    void SetCursorScreen(Point screen) override;
    void SetCursorVisible(bool visible) override;

private:
    const KeyState& keys_;
    PointerState& pointer_;
    GameWindow& main_;
    GameWindow& float_;
};

}  // namespace kelvane::qt
