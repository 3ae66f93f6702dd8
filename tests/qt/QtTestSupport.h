#pragma once

// Helpers of the Qt backend tests: an engine stand-in that records what reaches it, and a way
// to act on a modal dialog once its event loop runs.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/Platform.h"

namespace kelvane::qt {

struct RecordingSink : EventSink {
    int ticks = 0;
    int delay_ticks = 0;
    int close_requests = 0;
    int paints = 0;
    bool allow_close = true;
    std::vector<MouseButton> presses;
    std::vector<bool> wheel_ups;
    std::function<void()> on_tick;

    void DXTimer1Timer() override {
        ++ticks;
        if (on_tick) on_tick();
    }
    void DelayTimerTimer() override { ++delay_ticks; }
    void FormPaint() override { ++paints; }
    void FormMouseDown(MouseButton button) override { presses.push_back(button); }
    void FormMouseWheel(bool up) override { wheel_ups.push_back(up); }
    std::vector<std::pair<MouseButton, Point>> float_presses;
    std::function<void()> on_float_press;
    void MsgFormMouseDown(MouseButton button, Point client) override {
        float_presses.emplace_back(button, client);
        if (on_float_press) on_float_press();
    }
    int full_screen_keys = 0;
    void FullScreenKey() override { ++full_screen_keys; }
    bool FormCloseRequest() override {
        ++close_requests;
        return allow_close;
    }
    std::optional<MenuModel> menu;  // what the context menu shows, when attached
    std::vector<std::string> commands;
    std::optional<MenuModel> ContextMenuPopup() override { return menu; }
    void ContextMenuCommand(const std::string& item) override { commands.push_back(item); }
    std::vector<DebugButton> debug_buttons;
    void DebugButtonClick(DebugButton button) override { debug_buttons.push_back(button); }
};

// Calls `act` with the application-modal widget as soon as one is open (polled every 5 ms).
inline void WhenModalOpens(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

}  // namespace kelvane::qt
