#pragma once

// Which of the engine's keys are held, as GetKeyState would report them: the state as of the
// last key event the application processed, whichever of its windows received it.

#include <QObject>
#include <array>

#include "platform/Platform.h"

class QKeyEvent;

namespace kelvane::qt {

// Alt+Return (either Return key), which switches the screen mode and is no Return for the game.
bool IsFullScreenKey(const QKeyEvent& event);

class KeyState final : public QObject {
public:
    // Watches every key event of the application from now on.
    KeyState();

    bool IsHeld(Key key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<bool, 10> held_{};
    mutable Qt::KeyboardModifiers modifiers_;
    mutable bool modifiers_stale_ = true;
};

}  // namespace kelvane::qt
