#pragma once

// The floating message window: 800 x 176, frameless, above other windows, hidden until the
// engine floats the message window.

#include "platform/qt/GameWindow.h"

namespace kelvane::qt {

class FloatWindow final : public GameWindow {
public:
    // Owned by `main` (Qt parent), so it is kept above it and goes away with it.
    explicit FloatWindow(QWidget& main);
};

}  // namespace kelvane::qt
