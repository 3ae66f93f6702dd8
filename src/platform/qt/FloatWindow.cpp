#include "platform/qt/FloatWindow.h"

namespace kelvane::qt {

FloatWindow::FloatWindow(QWidget& main)
    : GameWindow(QSize(800, 176), Qt::black, &main,
                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {}

}  // namespace kelvane::qt
