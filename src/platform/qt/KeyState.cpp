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

bool IsFullScreenKey(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           event.modifiers().testFlag(Qt::AltModifier);
}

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
                modifiers_stale_ = true;
            });
}

bool KeyState::IsHeld(Key key) const {
    // Modifiers come from the window system's own state, so a Control or Shift pressed or
    // released while a menu or another window had the keyboard still counts. Asking costs a
    // round trip to the server, so it is asked again only after an input event or a change
    // of the active application: without one the state cannot have changed for us.
    if (key == Key::Control || key == Key::Shift) {
        if (modifiers_stale_) {
            modifiers_ = QGuiApplication::queryKeyboardModifiers();
            modifiers_stale_ = false;
        }
        return modifiers_.testFlag(key == Key::Control ? Qt::ControlModifier
                                                       : Qt::ShiftModifier);
    }
    return held_[static_cast<size_t>(key)];
}

bool KeyState::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            modifiers_stale_ = true;
            break;
        default:
            break;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key_event = static_cast<const QKeyEvent*>(event);
        if (type == QEvent::KeyPress && IsFullScreenKey(*key_event)) {
            return QObject::eventFilter(watched, event);
        }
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
