#include "platform/qt/MainWindow.h"

#include <QCloseEvent>

#include "platform/qt/ScreenCentre.h"

namespace kelvane::qt {

namespace {

constexpr Qt::WindowFlags kFlags =
    Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

}  // namespace

MainWindow::MainWindow() : GameWindow(QSize(800, 600), Qt::white, nullptr, kFlags) {
    setWindowTitle(QStringLiteral("Kelvane"));
    // The game draws its own pointer; the engine shows the system one when it wants it.
    setCursor(Qt::BlankCursor);
    CentreOnScreen(*this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (Sink() != nullptr && !Sink()->FormCloseRequest()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

}  // namespace kelvane::qt
