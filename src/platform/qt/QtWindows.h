#pragma once

// The two game windows as the engine addresses them.

#include "platform/Platform.h"

namespace kelvane::qt {

class DebugForm;
class GameWindow;

class QtWindows final : public Windows {
public:
    QtWindows(GameWindow& main, GameWindow& floating, DebugForm& debug);

    Point ClientToScreen(WindowId window, Point client) override;
    Point ScreenToClient(WindowId window, Point screen) override;
    void Present(WindowId window, PixelView source, Rect from, Point to) override;
    void ShowFloat(bool visible) override;
    bool FloatShown() override;
    std::optional<std::string> PopupMenuAt(const MenuModel& menu, Point screen) override;
    void ShowDebugWindow(bool visible) override;
    void SetDebugLabel(DebugLabel label, const std::u16string& text) override;
    void SetDebugMemo(const std::vector<std::u16string>& lines) override;

private:
    GameWindow& Get(WindowId window);

    GameWindow& main_;
    GameWindow& float_;
    DebugForm& debug_;
};

}  // namespace kelvane::qt
