#include "platform/qt/GameWindow.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <utility>

#include "platform/qt/MenuBuilder.h"
#include "platform/qt/SurfaceBlit.h"

namespace kelvane::qt {

namespace {

constexpr int kNotch = 120;  // angleDelta of one wheel notch

}  // namespace

GameWindow::GameWindow(QSize size, QColor fill, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), surface_(size, QImage::Format_RGB32) {
    surface_.fill(fill);
    setFixedSize(size);
    // Every pixel comes from the surface, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves over the window keep the pointer position current without asking the server.
    setMouseTracking(true);
    repaint_timer_.setSingleShot(true);
    repaint_timer_.setTimerType(Qt::PreciseTimer);
    connect(&repaint_timer_, &QTimer::timeout, this, [this] { RepaintDirty(); });
    since_repaint_.start();
}

void GameWindow::Present(const PixelView& source, const Rect& from, const Point& to) {
    const QRect changed = Blit(surface_, source, from, to);
    if (changed.isEmpty()) return;
    dirty_ |= changed;
    if (repaint_timer_.isActive()) return;
    const qint64 wait = kFrameMs - since_repaint_.elapsed();
    if (wait <= 0) {
        RepaintDirty();
    } else {
        repaint_timer_.start(static_cast<int>(wait));
    }
}

void GameWindow::RepaintDirty() {
    update(dirty_);
    dirty_ = QRect();
    since_repaint_.restart();
}

void GameWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_, event->rect());
}

bool GameWindow::TakeActivatingPress() {
    return std::exchange(activating_press_, false);
}

void GameWindow::mousePressEvent(QMouseEvent* event) {
    if (!isActiveWindow()) activating_press_ = true;
    if (sink_ == nullptr) return;
    switch (event->button()) {
        case Qt::LeftButton:
            sink_->FormMouseDown(MouseButton::Left);
            break;
        case Qt::RightButton:
            sink_->FormMouseDown(MouseButton::Right);
            break;
        case Qt::MiddleButton:
            sink_->FormMouseDown(MouseButton::Middle);
            break;
        default:
            break;
    }
}

void GameWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (sink_ == nullptr) return;
    std::optional<MenuModel> model = sink_->ContextMenuPopup();
    if (!model) return;
    QMenu menu(this);
    FillMenu(menu, *model);
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen != nullptr) sink_->ContextMenuCommand(ItemName(*chosen));
}

void GameWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void GameWindow::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Fine-grained wheels send fractions of a notch; a turn the other way starts afresh.
    if ((delta > 0 && wheel_rest_ < 0) || (delta < 0 && wheel_rest_ > 0)) wheel_rest_ = 0;
    wheel_rest_ += delta;
    while (wheel_rest_ >= kNotch || wheel_rest_ <= -kNotch) {
        const bool up = wheel_rest_ > 0;
        wheel_rest_ += up ? -kNotch : kNotch;
        if (sink_ != nullptr) sink_->FormMouseWheel(up);
    }
}

}  // namespace kelvane::qt
