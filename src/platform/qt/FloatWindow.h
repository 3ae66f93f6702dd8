#pragma once

// The floating message window: 800 x 176, frameless, above other windows, hidden until the
// engine floats the message window. Its shape comes from the engine; pure green pixels
// inside it are see-through where the desktop composites windows.

#include <QPoint>
#include <vector>

#include "platform/qt/GameWindow.h"

namespace kelvane::qt {

class FloatWindow final : public GameWindow {
public:
    // Owned by `main` (Qt parent), so it is kept above it and goes away with it.
    explicit FloatWindow(QWidget& main);

    void SetShape(const std::vector<Rect>& rects);
    // Called for a press: moves the window with the pointer until the button is released,
    // by the window manager's own move where it offers one, otherwise followed here.
    void StartDrag();
    bool Dragging() const { return dragging_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The main window's menu belongs to the main window.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool dragging_ = false;
    QPoint grab_;  // the pointer's offset from the window's corner when the drag began
    QPoint pressed_at_;  // the screen point of the last press
};

}  // namespace kelvane::qt
