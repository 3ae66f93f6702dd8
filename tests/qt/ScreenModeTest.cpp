// The floating window's shape and drag, and full screen, on real Qt windows.

#include <gtest/gtest.h>

#include <QTest>

#include "QtTestSupport.h"
#include "platform/qt/FloatWindow.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtPlatform.h"

namespace kelvane::qt {
namespace {

TEST(QtFloatWindow, TheShapeBecomesTheMaskAndAFramePressDragsTheWindow) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    Windows& windows = platform.GetWindows();
    // Each rectangle reads as x, y, width, height; the mask is expected to be their union. Here
    // the first ends at y 101 and the second starts at y 102.
    ASSERT_TRUE(windows.SetFloatRegion({{2, 2, 796, 100}, {10, 102, 50, 72}}));
    FloatWindow& floating = platform.Float();
    QRegion expected = QRegion(2, 2, 796, 100) + QRegion(10, 102, 50, 72);
    EXPECT_EQ(floating.mask(), expected);

    // PlaceFloat sets the window's top-left corner in screen coordinates, read back through pos()
    // once shown.
    windows.PlaceFloat({100, 450});
    windows.ShowFloat(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&floating));
    EXPECT_EQ(floating.pos(), QPoint(100, 450));

    // A press the engine answers with a drag; the window follows the pointer until released.
    sink.on_float_press = [&] { windows.StartFloatDrag(); };
    // The press at (5, 5) reaches MsgFormMouseDown, whose on_float_press hook calls StartFloatDrag
    // while the press is still being handled.
    QTest::mousePress(&floating, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(floating.Dragging()) << "without a window manager the window follows by itself";
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), floating.mapToGlobal(QPointF(45, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&floating, &move);
    // The pointer moves from (5, 5) to (45, 25), by (40, 20), so the window moves from (100, 450)
    // to (140, 470).
    EXPECT_EQ(floating.pos(), QPoint(140, 470));
    QTest::mouseRelease(&floating, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(floating.Dragging());
    ASSERT_EQ(sink.float_presses.size(), 1u);
    // The engine receives the press point in the floating window's client coordinates.
    EXPECT_EQ(sink.float_presses[0].second, (Point{5, 5}));
}

TEST(QtFullScreen, ThePictureIsScaledCentredAndPointsStayPicturePoints) {
    QtPlatform platform;
    MainWindow& main = platform.Main();
    Windows& windows = platform.GetWindows();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    windows.SetFullScreen(true);
    main.resize(1920, 1080);  // what a 1920 x 1080 monitor gives the window
    // The 800 x 600 picture is scaled by 1080 / 600 = 1.8 to 1440 x 1080. It is centred, leaving
    // bars of (1920 - 1440) / 2 = 240 on each side.
    EXPECT_EQ(main.Shown(), QRect(240, 0, 1440, 1080));
    const QPoint centre = main.mapToGlobal(QPoint(960, 540));
    // The screen centre maps back into picture points: (960 - 240) / 1.8 = 400 and 540 / 1.8 =
    // 300.
    EXPECT_EQ(windows.ScreenToClient(WindowId::Main, {centre.x(), centre.y()}), (Point{400, 300}));
    const Point corner = windows.ClientToScreen(WindowId::Main, {0, 0});
    EXPECT_EQ(QPoint(corner.x, corner.y), main.mapToGlobal(QPoint(240, 0)));
    // In full screen, the client rect reports the scaled picture's size, not the window's.
    const Rect client = windows.MainClientRect();
    EXPECT_EQ(client.width, 1440);
    EXPECT_EQ(client.height, 1080);
    const QImage shown = main.grab().toImage();
    // x = 100 lies inside the left bar (0 to 239), so it is black; the centre shows the main
    // surface's white.
    EXPECT_EQ(shown.pixelColor(100, 540), QColor(Qt::black)) << "the bars";
    EXPECT_EQ(shown.pixelColor(960, 540), QColor(Qt::white)) << "the picture";

    windows.SetFullScreen(false);
    // Leaving full screen restores the fixed 800 x 600 size, an unscaled picture and the frame.
    // Client and screen points then round-trip unchanged.
    EXPECT_EQ(main.size(), QSize(800, 600));
    EXPECT_EQ(main.Shown(), QRect(0, 0, 800, 600));
    EXPECT_FALSE(main.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(windows.ScreenToClient(WindowId::Main, windows.ClientToScreen(WindowId::Main, {7, 9})),
              (Point{7, 9}));
}

TEST(QtFullScreen, AltReturnAsksForTheOtherModeAndIsNoReturnForTheGame) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    // Alt+Return calls FullScreenKey once and is not recorded as Return being held, so the game
    // never sees it as Return.
    QTest::keyPress(&platform.Main(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(sink.full_screen_keys, 1);
    EXPECT_FALSE(platform.Input().IsKeyHeld(Key::Return));
    QTest::keyRelease(&platform.Main(), Qt::Key_Return, Qt::AltModifier);
}

}  // namespace
}  // namespace kelvane::qt
