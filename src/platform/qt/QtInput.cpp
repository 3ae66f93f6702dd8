/*
 * Answers the engine's input queries by passing keys to KeyState, the pointer to PointerState, and
 * focus to the two game windows.
 */
#include "platform/qt/QtInput.h"

#include <QApplication>

#include "platform/qt/GameWindow.h"
#include "platform/qt/KeyState.h"
#include "platform/qt/PointerState.h"

namespace kelvane::qt {

QtInput::QtInput(const KeyState& keys, PointerState& pointer, GameWindow& main,
                 GameWindow& floating)
    : keys_(keys), pointer_(pointer), main_(main), float_(floating) {}

bool QtInput::IsKeyHeld(Key key) {
    return keys_.IsHeld(key);
}

bool QtInput::IsForeground() {
    // Both presses are taken, so neither outlives this sample.
    const bool pressed = main_.TakeActivatingPress() | float_.TakeActivatingPress();
    const QWidget* active = QApplication::activeWindow();
    return pressed || (active != nullptr && (active == &main_ || active == &float_));
}

Point QtInput::CursorScreen() {
    return pointer_.Position();
}

void QtInput::SetCursorScreen(Point screen) {
    pointer_.MoveTo(screen);
}

void QtInput::SetCursorVisible(bool visible) {
    // Only the main window's cursor is switched between arrow and blank.
    main_.setCursor(visible ? Qt::ArrowCursor : Qt::BlankCursor);
}

}  // namespace kelvane::qt
