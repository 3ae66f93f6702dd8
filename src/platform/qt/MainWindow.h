#pragma once

// The game's main window: an 800 x 600 client area that cannot be resized or maximised.

#include "platform/qt/GameWindow.h"

namespace kelvane::qt {

class MainWindow final : public GameWindow {
    Q_OBJECT

public:
    MainWindow();

    // Full screen: frameless over the whole monitor, the picture scaled to fit. Window mode:
    // the fixed frame back, client 800 x 600, centred.
    void SetFullScreen(bool full);

signals:
    // The close was agreed to; the application's event loop should end.
    void Closed();

protected:
    // The engine decides (quit question and close steps); without an engine the window
    // simply closes.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // In full screen the picture follows the size the window system gave the window.
    void resizeEvent(QResizeEvent* event) override;
    // An expose of the native window asks the engine for its screen image (FormPaint).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool full_ = false;
};

}  // namespace kelvane::qt
