/*
 * Sets up the main game window with a fixed frame and switches it between that frame and a
 * frameless full-screen mode, where the picture is refitted on every resize. Close requests go
 * through the engine. Each expose of the native window asks the engine to repaint, and the filter
 * for that is installed at show time because the native window exists only from the first show.
 */
#include "platform/qt/MainWindow.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWindow>

#include "graphics/PictureScale.h"
#include "platform/qt/ScreenCentre.h"

namespace kelvane::qt {

namespace {

// Fixed-size frame with title, system menu, minimise and close buttons but no maximise;
// SetFullScreen restores these flags on leaving full screen.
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

void MainWindow::SetFullScreen(bool full) {
    const bool visible = isVisible();
    const QSize picture = Surface().size();
    if (full) {
        const QRect monitor = screen()->geometry();
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Set before setGeometry and the state change, so any resize they cause already fits the
        // picture into the monitor.
        full_ = true;
        setGeometry(monitor);
        setWindowState(Qt::WindowFullScreen);
    } else {
        full_ = false;
        setWindowState(Qt::WindowNoState);
        setWindowFlags(kFlags);
        // Back in window mode, the client takes the surface's size and shows it unscaled.
        setFixedSize(picture);
        SetShown(QRect(QPoint(0, 0), picture));
        CentreOnScreen(*this);
    }
    // Changing the flags hides the window.
    if (visible) show();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    GameWindow::resizeEvent(event);
    if (!full_) return;
    const Rect fit = FitPicture(width(), height());
    SetShown(QRect(fit.x, fit.y, fit.width, fit.height));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A false answer from the engine keeps the window open and Closed is not emitted.
    if (Sink() != nullptr && !Sink()->FormCloseRequest()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

void MainWindow::showEvent(QShowEvent* event) {
    GameWindow::showEvent(event);
    // The native window exists from the first show on; filtering twice is harmless.
    windowHandle()->removeEventFilter(this);
    windowHandle()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed() && Sink() != nullptr) {
        Sink()->FormPaint();
    }
    return GameWindow::eventFilter(watched, event);
}

}  // namespace kelvane::qt
