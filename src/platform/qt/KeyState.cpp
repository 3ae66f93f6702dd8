#include "platform/qt/KeyState.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <optional>

namespace kelvane::qt {

namespace {

std::optional<Key> KeyOf(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:  // the keypad's Enter is VK_RETURN too
            return Key::Return;
        case Qt::Key_Space:
            return Key::Space;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_PageUp:
            return Key::PageUp;
        case Qt::Key_PageDown:
            return Key::PageDown;
        case Qt::Key_F1:
            return Key::F1;
        case Qt::Key_F2:
            return Key::F2;
        default:
            return std::nullopt;
    }
}

}  // namespace

KeyState::KeyState() {
    QCoreApplication::instance()->installEventFilter(this);
    // Releases made while another application has the focus never reach us. Rather than
    // report such a key as held for good when the player comes back, forget every key on
    // leaving: a key still held then reads as held again from its next press or auto-repeat.
    // While the game is in the background the engine does not sample keys at all, so this
    // changes nothing it sees before it is in front again.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) held_.fill(false);
            });
}

bool KeyState::IsHeld(Key key) const {
    // Modifiers come from the window system's own state, so a Control or Shift pressed or
    // released while a menu or another window had the keyboard still counts.
    switch (key) {
        case Key::Control:
            return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
        case Key::Shift:
            return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
        default:
            return held_[static_cast<size_t>(key)];
    }
}

bool KeyState::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key_event = static_cast<const QKeyEvent*>(event);
        if (const std::optional<Key> key = KeyOf(key_event->key())) {
            // Auto-repeat sends release/press pairs while the key stays down: only a real
            // release lets go of it.
            if (type == QEvent::KeyPress) {
                held_[static_cast<size_t>(*key)] = true;
            } else if (!key_event->isAutoRepeat()) {
                held_[static_cast<size_t>(*key)] = false;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kelvane::qt
