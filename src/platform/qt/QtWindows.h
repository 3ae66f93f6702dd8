#pragma once

// The two game windows as the engine addresses them.

#include "platform/Platform.h"

namespace kelvane::qt {

class GameWindow;

class QtWindows final : public Windows {
public:
    QtWindows(GameWindow& main, GameWindow& floating);

    Point ClientToScreen(WindowId window, Point client) override;
    Point ScreenToClient(WindowId window, Point screen) override;
    void Present(WindowId window, PixelView source, Rect from, Point to) override;
    void ShowFloat(bool visible) override;
    bool FloatShown() override;
    std::optional<std::string> PopupMenuAt(const MenuModel& menu, Point screen) override;

private:
    GameWindow& Get(WindowId window);

    GameWindow& main_;
    GameWindow& float_;
};

}  // namespace kelvane::qt
