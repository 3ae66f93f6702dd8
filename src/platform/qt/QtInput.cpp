#include "platform/qt/QtInput.h"

#include <QApplication>
#include <QCursor>

#include "platform/qt/GameWindow.h"
#include "platform/qt/KeyState.h"

namespace kelvane::qt {

QtInput::QtInput(const KeyState& keys, GameWindow& main, GameWindow& floating)
    : keys_(keys), main_(main), float_(floating) {}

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
    const QPoint pos = QCursor::pos();
    return {pos.x(), pos.y()};
}

void QtInput::SetCursorScreen(Point screen) {
    QCursor::setPos(screen.x, screen.y);
}

void QtInput::SetCursorVisible(bool visible) {
    main_.setCursor(visible ? Qt::ArrowCursor : Qt::BlankCursor);
}

}  // namespace kelvane::qt
