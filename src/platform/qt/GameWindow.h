#pragma once

// What the main window and the floating message window share: a surface image that Present
// writes and the window paints, and mouse events forwarded to the engine.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "platform/Platform.h"
#include "platform/qt/FramePacer.h"

namespace kelvane::qt {

class GameWindow : public QWidget {
public:
    GameWindow(QSize size, QColor fill, QWidget* parent, Qt::WindowFlags flags);

    // The engine that receives this window's events; null drops them.
    void SetSink(EventSink* sink) { sink_ = sink; }
    EventSink* Sink() const { return sink_; }

    // Writes the pixels onto the surface; what changed is repainted at the next display
    // frame, at most one repaint per frame however often the engine presents.
    void Present(const PixelView& source, const Rect& from, const Point& to);
    const QImage& Surface() const { return surface_; }
    // True when a present now would be shown: no repaint is pending and the next one may come
    // within the tick's interval.
    bool PresentDue() const;

    // Where the surface shows in the window: all of it at its own size, or scaled (smoothly)
    // into `shown` with black around it.
    void SetShown(const QRect& shown);
    const QRect& Shown() const { return shown_; }

    // True once after a button press reached this window while it was not active. Under X11
    // the focus arrives after the press that brings a window to the front, so the engine's
    // foreground test counts such a press as made in front.
    bool TakeActivatingPress();

protected:
    // Notes a press on this window for TakeActivatingPress.
    void NotePress();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Qt sends the second press of a double click as well, so this one is not a press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Alt+Return asks the engine to switch the screen mode.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // How long before a repaint may come a frame is worth making: one tick.
    static constexpr int64_t kLeadNs = 3'000'000;

    void RepaintDirty();
    bool Scaled() const { return shown_ != surface_.rect(); }
    // The window rectangle that shows `surface` (surface coordinates), with a pixel of margin
    // for the smoothing, and the surface rectangle under `window`.
    QRect ToWindow(const QRect& surface) const;
    QRect ToSurface(const QRect& window) const;

    QImage surface_;
    QRect shown_;
    QRect dirty_;
    QTimer repaint_timer_;
    QElapsedTimer clock_;  // the moments the pacer counts in
    FramePacer pacer_{FramePacer::PeriodNs(0)};
    EventSink* sink_ = nullptr;
    int wheel_rest_ = 0;  // angle not yet turned into a notch (1/8 degree units)
    bool activating_press_ = false;
};

}  // namespace kelvane::qt
