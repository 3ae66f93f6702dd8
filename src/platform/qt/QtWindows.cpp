#include "platform/qt/QtWindows.h"

#include <QMenu>

#include "platform/qt/DebugForm.h"
#include "platform/qt/GameWindow.h"
#include "platform/qt/MenuBuilder.h"

namespace kelvane::qt {

QtWindows::QtWindows(GameWindow& main, GameWindow& floating, DebugForm& debug)
    : main_(main), float_(floating), debug_(debug) {}

Point QtWindows::ClientToScreen(WindowId window, Point client) {
    const QPoint screen = Get(window).mapToGlobal(QPoint(client.x, client.y));
    return {screen.x(), screen.y()};
}

Point QtWindows::ScreenToClient(WindowId window, Point screen) {
    const QPoint client = Get(window).mapFromGlobal(QPoint(screen.x, screen.y));
    return {client.x(), client.y()};
}

void QtWindows::Present(WindowId window, PixelView source, Rect from, Point to) {
    Get(window).Present(source, from, to);
}

void QtWindows::ShowFloat(bool visible) {
    float_.setVisible(visible);
}

bool QtWindows::FloatShown() {
    return float_.isVisible();
}

std::optional<std::string> QtWindows::PopupMenuAt(const MenuModel& model, Point screen) {
    QMenu menu(&main_);
    FillMenu(menu, model);
    QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    if (chosen == nullptr) return std::nullopt;
    return ItemName(*chosen);
}

void QtWindows::ShowDebugWindow(bool visible) {
    debug_.setVisible(visible);
}

void QtWindows::SetDebugLabel(DebugLabel label, const std::u16string& text) {
    debug_.SetLabel(label, text);
}

void QtWindows::SetDebugMemo(const std::vector<std::u16string>& lines) {
    debug_.SetMemo(lines);
}

GameWindow& QtWindows::Get(WindowId window) {
    return window == WindowId::Float ? float_ : main_;
}

}  // namespace kelvane::qt
