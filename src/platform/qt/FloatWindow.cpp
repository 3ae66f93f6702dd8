/*
 * A frameless window above the others, drawn from GameWindow's surface. Pure green pixels are
 * painted transparent, and the outline is cut by a mask built from the engine's rectangles.
 * Presses go to MsgFormMouseDown with their window position. Each press also records its screen
 * point, which StartDrag turns into an offset for the drag.
 */
#include "platform/qt/FloatWindow.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

namespace kelvane::qt {

namespace {

constexpr QRgb kSeeThrough = qRgb(0, 255, 0);

}  // namespace

FloatWindow::FloatWindow(QWidget& main)
    : GameWindow(QSize(800, 176), Qt::black, &main,
                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void FloatWindow::SetShape(const std::vector<Rect>& rects) {
    QRegion region;
    for (const Rect& r : rects) region += QRect(r.x, r.y, r.width, r.height);
    setMask(region);
    update();
}

void FloatWindow::StartDrag() {
    // The window system's own move is tried first; only when it refuses do the mouse events below
    // move the window.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // A press at (500, 300) on a window at (400, 250) gives grab_ (100, 50); the pointer at (520,
    // 310) then moves the window to (420, 260).
    grab_ = pressed_at_ - pos();
}

void FloatWindow::paintEvent(QPaintEvent* event) {
    // The pure green of the picture becomes transparent; a desktop without compositing
    // shows it black, and the shape still cuts the outline.
    QImage part = Surface().copy(event->rect()).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < part.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            // Alpha is forced to opaque before the compare, so only the colour counts; 0 is fully
            // transparent.
            if ((row[x] | 0xFF000000u) == kSeeThrough) row[x] = 0;
        }
    }
    QPainter painter(this);
    // Source mode writes the zero alpha as it is instead of blending over what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(event->rect().topLeft(), part);
}

void FloatWindow::mousePressEvent(QMouseEvent* event) {
    GameWindow::NotePress();
    pressed_at_ = event->globalPosition().toPoint();
    if (Sink() == nullptr) return;
    const QPoint at = event->position().toPoint();
    switch (event->button()) {
        case Qt::LeftButton:
            Sink()->MsgFormMouseDown(MouseButton::Left, {at.x(), at.y()});
            break;
        case Qt::RightButton:
            Sink()->MsgFormMouseDown(MouseButton::Right, {at.x(), at.y()});
            break;
        case Qt::MiddleButton:
            Sink()->MsgFormMouseDown(MouseButton::Middle, {at.x(), at.y()});
            break;
        default:
            break;
    }
}

void FloatWindow::mouseMoveEvent(QMouseEvent* event) {
    GameWindow::mouseMoveEvent(event);
    // Follows the pointer only in the fallback drag that StartDrag set up.
    if (dragging_) move(event->globalPosition().toPoint() - grab_);
}

void FloatWindow::mouseReleaseEvent(QMouseEvent* event) {
    GameWindow::mouseReleaseEvent(event);
    dragging_ = false;
}

void FloatWindow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

}  // namespace kelvane::qt
