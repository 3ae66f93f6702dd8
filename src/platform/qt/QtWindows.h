#pragma once

// The two game windows as the engine addresses them.

#include <array>
#include <memory>
#include <optional>

#include "platform/Platform.h"

namespace kelvane::qt {

class DebugForm;
class FloatWindow;
class GameWindow;
class MainWindow;

class QtWindows final : public Windows {
public:
    QtWindows(MainWindow& main, FloatWindow& floating);
    ~QtWindows() override;

    // Client points of the main window are picture points, also where the picture is scaled.

    Point ClientToScreen(WindowId window, Point client) override;
    Point ScreenToClient(WindowId window, Point screen) override;
    void Present(WindowId window, PixelView source, Rect from, Point to) override;
    bool PresentDue(WindowId window) override;
    void ShowFloat(bool visible) override;
    bool FloatShown() override;
    void PlaceFloat(Point screen) override;
    bool SetFloatRegion(const std::vector<Rect>& rects) override;
    void StartFloatDrag() override;
    void SetFullScreen(bool full) override;
    Rect MainClientRect() override;
    std::optional<std::string> PopupMenuAt(const MenuModel& menu, Point screen) override;
    void ShowDebugWindow(bool visible) override;
    void SetDebugLabel(DebugLabel label, const std::u16string& text) override;
    void SetDebugMemo(const std::vector<std::u16string>& lines) override;

    // The debug window is made the first time it is shown or asked for: most players never
    // see it, and making it (its fonts above all) would cost start-up time. What the engine
    // wrote to it before then appears in it.
    DebugForm& Debug();
    void SetDebugSink(EventSink* sink);

private:
    GameWindow& Get(WindowId window);

    MainWindow& main_;
    FloatWindow& float_;
    std::unique_ptr<DebugForm> debug_;
    EventSink* debug_sink_ = nullptr;
    std::array<std::optional<std::u16string>, 5> debug_labels_;
    std::optional<std::vector<std::u16string>> debug_memo_;
};

}  // namespace kelvane::qt
