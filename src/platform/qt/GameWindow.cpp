/*
 * Keeps an off-screen RGB32 surface at the game's size. Present blits into it, collects changed
 * rectangles, and repaints them no more often than the FramePacer allows, using a single-shot
 * timer when it must wait. When Scaled, rectangles are mapped between surface and window with a
 * pixel of margin, and paintEvent draws black bars around a smoothed picture. Presses, wheel
 * notches, the full-screen key and a sink-built context menu go to the sink. A press on an
 * inactive window is remembered for TakeActivatingPress.
 */
#include "platform/qt/GameWindow.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>
#include <utility>

#include "platform/qt/KeyState.h"
#include "platform/qt/MenuBuilder.h"
#include "platform/qt/SurfaceBlit.h"

namespace kelvane::qt {

namespace {

constexpr int kNotch = 120;  // angleDelta of one wheel notch

}  // namespace

GameWindow::GameWindow(QSize size, QColor fill, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), surface_(size, QImage::Format_RGB32), shown_(surface_.rect()) {
    surface_.fill(fill);
    setFixedSize(size);
    // Every pixel comes from the surface, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves over the window keep the pointer position current without asking the server.
    setMouseTracking(true);
    // One shot per wait; Presents made while it runs only widen dirty_.
    repaint_timer_.setSingleShot(true);
    repaint_timer_.setTimerType(Qt::PreciseTimer);
    connect(&repaint_timer_, &QTimer::timeout, this, [this] { RepaintDirty(); });
    // Pacer times are nanoseconds since construction.
    clock_.start();
}

void GameWindow::Present(const PixelView& source, const Rect& from, const Point& to) {
    const QRect changed = Blit(surface_, source, from, to);
    if (changed.isEmpty()) return;
    dirty_ |= changed;
    // The pending repaint will cover the new rectangle too.
    if (repaint_timer_.isActive()) return;
    const int64_t wait = pacer_.Wait(clock_.nsecsElapsed());
    if (wait == 0) {
        RepaintDirty();
    } else {
        constexpr int64_t kMs = 1'000'000;
        // Rounded up so the timer never comes before the pacer allows: a wait of 4.2 ms starts a 5
        // ms timer.
        repaint_timer_.start(static_cast<int>((wait + kMs - 1) / kMs));
    }
}

void GameWindow::SetShown(const QRect& shown) {
    shown_ = shown;
    update();
}

QRect GameWindow::ToWindow(const QRect& surface) const {
    if (!Scaled()) return surface;
    const double kx = static_cast<double>(shown_.width()) / surface_.width();
    const double ky = static_cast<double>(shown_.height()) / surface_.height();
    // With 800 surface pixels shown 1200 wide at x 0 (kx 1.5), surface columns 10 to 19 give
    // window columns 14 to 30. The extra pixel on each side covers smoothing that bleeds into
    // neighbours.
    const int left = shown_.x() + static_cast<int>(std::floor(surface.x() * kx)) - 1;
    const int top = shown_.y() + static_cast<int>(std::floor(surface.y() * ky)) - 1;
    const int right = shown_.x() + static_cast<int>(std::ceil((surface.right() + 1) * kx)) + 1;
    const int bottom = shown_.y() + static_cast<int>(std::ceil((surface.bottom() + 1) * ky)) + 1;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & shown_;
}

QRect GameWindow::ToSurface(const QRect& window) const {
    const double kx = static_cast<double>(surface_.width()) / shown_.width();
    const double ky = static_cast<double>(surface_.height()) / shown_.height();
    // The inverse mapping with the same margin, so the source holds every surface pixel that feeds
    // a damaged window pixel.
    const int left = static_cast<int>(std::floor((window.x() - shown_.x()) * kx)) - 1;
    const int top = static_cast<int>(std::floor((window.y() - shown_.y()) * ky)) - 1;
    const int right = static_cast<int>(std::ceil((window.right() + 1 - shown_.x()) * kx)) + 1;
    const int bottom = static_cast<int>(std::ceil((window.bottom() + 1 - shown_.y()) * ky)) + 1;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & surface_.rect();
}

bool GameWindow::PresentDue() const {
    // True when nothing is pending and the next frame moment is at most kLeadNs away.
    return !repaint_timer_.isActive() && pacer_.Wait(clock_.nsecsElapsed()) <= kLeadNs;
}

void GameWindow::RepaintDirty() {
    // Paced by the display the window is on now.
    pacer_.SetPeriod(FramePacer::PeriodNs(screen()->refreshRate()));
    pacer_.Painted(clock_.nsecsElapsed());
    // Emptied before painting, so Presents during the paint start a fresh rectangle.
    const QRect dirty = std::exchange(dirty_, QRect());
    // Painted now rather than posted: a frame costs no extra pass of the event loop.
    repaint(ToWindow(dirty));
}

void GameWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!Scaled()) {
        // Unscaled, window and surface coordinates are the same.
        painter.drawImage(event->rect(), surface_, event->rect());
        return;
    }
    // The bars, then only the part of the picture under the damaged rectangle.
    painter.setClipRegion(event->region());
    const QRegion bars = QRegion(event->rect()) - QRegion(shown_);
    for (const QRect& bar : bars) painter.fillRect(bar, Qt::black);
    // The source includes the margin, so the target reaches past the damage; the clip region set
    // above keeps the paint inside it.
    const QRect source = ToSurface(event->rect() & shown_);
    if (source.isEmpty()) return;
    const double kx = static_cast<double>(shown_.width()) / surface_.width();
    const double ky = static_cast<double>(shown_.height()) / surface_.height();
    const QRectF target(shown_.x() + source.x() * kx, shown_.y() + source.y() * ky,
                        source.width() * kx, source.height() * ky);
    // Keeps the smoothed edge of the picture off the bars.
    painter.setClipRect(shown_, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, surface_, QRectF(source));
}

bool GameWindow::TakeActivatingPress() {
    // Each activating press is reported once, then forgotten.
    return std::exchange(activating_press_, false);
}

void GameWindow::NotePress() {
    // The window is not yet active during the press that activates it.
    if (!isActiveWindow()) activating_press_ = true;
}

void GameWindow::mousePressEvent(QMouseEvent* event) {
    NotePress();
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
    // A dismissed menu sends nothing.
    if (chosen != nullptr) sink_->ContextMenuCommand(ItemName(*chosen));
}

void GameWindow::keyPressEvent(QKeyEvent* event) {
    if (IsFullScreenKey(*event)) {
        // Auto-repeat is ignored, so holding the key toggles once; accepting keeps the key from
        // reaching the parent.
        if (!event->isAutoRepeat() && sink_ != nullptr) sink_->FullScreenKey();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GameWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // QWidget's default would call mousePressEvent again, so the second press of a double click
    // would reach the sink.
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
