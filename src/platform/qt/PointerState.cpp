/*
 * Caches the pointer's screen position: it is seeded from QCursor once, then updated by an
 * application-wide filter from the global position of each mouse or enter event, so reads never
 * query the window system.
 */
#include "platform/qt/PointerState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>

namespace kelvane::qt {

PointerState::PointerState() {
    const QPoint start = QCursor::pos();
    position_ = {start.x(), start.y()};
    QCoreApplication::instance()->installEventFilter(this);
}

void PointerState::MoveTo(Point screen) {
    QCursor::setPos(screen.x, screen.y);
    // Stored at once, so a read right after MoveTo gives the new position without waiting for a
    // mouse event.
    position_ = screen;
}

bool PointerState::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            position_ = {global.x(), global.y()};
            break;
        }
        case QEvent::Enter: {
            const QPoint global = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
            position_ = {global.x(), global.y()};
            break;
        }
        default:
            break;
    }
    // The filter only observes and never consumes, so every event still reaches its target.
    return QObject::eventFilter(watched, event);
}

}  // namespace kelvane::qt
