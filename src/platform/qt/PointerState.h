#pragma once

// Where the pointer is on the screen, as the application's own mouse events last saw it:
// reading it needs no round trip to the window system. The game windows track the pointer
// while it is over them, so it is exact there; outside them it is where it left.

#include <QObject>

#include "platform/Platform.h"

namespace kelvane::qt {

class PointerState final : public QObject {
public:
    // Starts from the window system's position once and watches every mouse event from now on.
    PointerState();

    Point Position() const { return position_; }
    // Moves the pointer there (and takes it as the position at once).
    void MoveTo(Point screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Point position_;
};

}  // namespace kelvane::qt
