#include "platform/qt/ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace kelvane::qt {

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    // The native window knows its frame once it exists (under X11 once the window manager
    // has framed it; before that the frame counts as nothing).
    window.winId();
    const QMargins frame = window.windowHandle()->frameMargins();
    const QSize outer = window.size().grownBy(frame);
    const QPoint corner(area.x() + (area.width() - outer.width()) / 2,
                        area.y() + (area.height() - outer.height()) / 2);
    window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window.size()));
}

}  // namespace kelvane::qt
