// The two game windows: shape, surfaces, Present, coordinates, mouse and closing.

#include <gtest/gtest.h>

#include <QExposeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <array>

#include "QtTestSupport.h"
#include "platform/qt/FloatWindow.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/SurfaceBlit.h"

namespace kelvane::qt {
namespace {

// Opaque white and black in QRgb's ARGB form: the colours a fresh main surface and a fresh
// floating surface are expected to hold.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// A 4 x 4 engine picture whose pixel (x, y) has blue x, green y, red 0x80 and a fourth byte
// of 0, which must not reach the screen as transparency.
struct Picture {
    // Four rows of four pixels at 4 bytes each, zero-initialised; a row is 16 bytes.
    std::array<uint8_t, 4 * 4 * 4> bytes{};
    Picture() {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // A pixel's first byte sits at (y * 4 + x) * 4; for example, pixel (1, 2) starts
                // at byte 36.
                uint8_t* p = &bytes[(y * 4 + x) * 4];
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = 0x80;
                p[3] = 0;
            }
        }
    }
    // Width and height 4, with 16 bytes from one row to the next.
    PixelView View() const { return {bytes.data(), 4, 4, 16}; }
    // qRgb takes red, green, blue and sets alpha to 0xFF. The expected on-screen colour is
    // therefore opaque, even though the source's fourth byte is 0.
    static QRgb At(int x, int y) { return qRgb(0x80, y, x); }
};

// Surfaces start a single colour, so this count is the number of pixels that something wrote.
int CountNot(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) != colour;
    }
    return count;
}

TEST(QtWindows, MainWindowIsFixedWhiteAndCentred) {
    QtPlatform platform;
    MainWindow& main = platform.Main();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kelvane"));
    // Equal minimum and maximum sizes fix the window at 800 x 600; along with the missing maximise
    // button, the user cannot resize it.
    EXPECT_EQ(main.minimumSize(), QSize(800, 600));
    EXPECT_EQ(main.maximumSize(), QSize(800, 600));
    const Qt::WindowFlags flags = main.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(main.cursor().shape(), Qt::BlankCursor);
    EXPECT_FALSE(main.isVisible());

    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_EQ(main.size(), QSize(800, 600));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = main.frameGeometry();
    // Only the height: the offscreen screen is as wide as the client area, so the platform
    // pushes the frame back onto it (the dialog test checks both directions).
    EXPECT_EQ(frame.top(), screen.y() + (screen.height() - frame.height()) / 2);
    // What is painted, not only what is stored.
    EXPECT_EQ(CountNot(main.grab().toImage(), kWhite), 0);

    // Showing the cursor switches to the arrow, and hiding it returns to the blank cursor set at
    // construction.
    platform.Input().SetCursorVisible(true);
    EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
    platform.Input().SetCursorVisible(false);
    EXPECT_EQ(main.cursor().shape(), Qt::BlankCursor);
}

TEST(QtWindows, FloatWindowIsHiddenFramelessBlackAndOnTop) {
    QtPlatform platform;
    FloatWindow& floating = platform.Float();
    EXPECT_FALSE(floating.isVisible());
    EXPECT_TRUE(floating.isWindow());
    // The floating window is 800 x 176, frameless, kept on top, and its surface starts all black.
    EXPECT_EQ(floating.size(), QSize(800, 176));
    EXPECT_TRUE(floating.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(floating.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(CountNot(floating.Surface(), kBlack), 0);
}

TEST(QtWindows, PresentCopiesTheClippedRegionOpaque) {
    struct Case {
        const char* name;
        Rect from;
        Point to;
        int written;    // pixels expected to change
        QPoint check;   // one of them on the surface
        QPoint source;  // the source pixel that must land there
    };
    // Traced: at (798, 598) only the source's top-left 2 x 2 fits, and (799, 599) takes source (1,
    // 1). At (-3, 5) only source column 3 lands, at x 0. The source rect starting at x -1 clips to
    // 3 columns and 2 rows, which is 6 pixels, shifted right one, so (1, 0) takes source (0, 2). A
    // huge rect clips to all 16 pixels.
    const Case cases[] = {
        {"inside", {1, 1, 2, 2}, {10, 20}, 4, {11, 21}, {2, 2}},
        {"past the bottom right", {0, 0, 4, 4}, {798, 598}, 4, {799, 599}, {1, 1}},
        {"left of the surface", {0, 0, 4, 4}, {-3, 5}, 4, {0, 8}, {3, 3}},
        {"outside the source", {-1, 2, 4, 4}, {0, 0}, 6, {1, 0}, {0, 2}},
        {"too large", {0, 0, 100000, 100000}, {0, 0}, 16, {3, 3}, {3, 3}},
        {"empty", {0, 0, 0, 4}, {0, 0}, 0, {}, {}},
        {"entirely off the surface", {0, 0, 4, 4}, {800, 0}, 0, {}, {}},
    };
    const Picture picture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh platform per case, so each surface starts all white and CountNot measures only
        // that case's writes.
        QtPlatform platform;
        platform.GetWindows().Present(WindowId::Main, picture.View(), c.from, c.to);
        const QImage& surface = platform.Main().Surface();
        EXPECT_EQ(CountNot(surface, kWhite), c.written);
        // Cases that write nothing have no pixel to compare.
        if (c.written > 0) {
            EXPECT_EQ(surface.pixel(c.check), Picture::At(c.source.x(), c.source.y()));
        }
    }
}

TEST(QtWindows, APresentWritesAndRepaintsOnlyWhatChanged) {
    // Blit is called directly on an 8 x 8 image; it returns the rectangle of pixels it actually
    // changed.
    QImage surface(8, 8, QImage::Format_RGB32);
    surface.fill(Qt::white);
    Picture picture;
    EXPECT_EQ(Blit(surface, picture.View(), {0, 0, 4, 4}, {2, 2}), QRect(2, 2, 4, 4));
    // Writing the same pixels again changes nothing, so the returned rectangle is empty.
    EXPECT_TRUE(Blit(surface, picture.View(), {0, 0, 4, 4}, {2, 2}).isEmpty())
        << "the same pixels again change nothing";
    picture.bytes[(2 * 4 + 1) * 4 + 3] = 0x55;  // the fourth byte is never shown
    EXPECT_TRUE(Blit(surface, picture.View(), {0, 0, 4, 4}, {2, 2}).isEmpty());
    picture.bytes[(2 * 4 + 1) * 4] = 0x42;  // pixel (1, 2)
    picture.bytes[(3 * 4 + 3) * 4] = 0x42;  // pixel (3, 3)
    // Pixels (1, 2) and (3, 3) land at (3, 4) and (5, 5) after the offset of (2, 2). Their
    // bounding rectangle is 3 wide and 2 high starting at (3, 4).
    EXPECT_EQ(Blit(surface, picture.View(), {0, 0, 4, 4}, {2, 2}), QRect(3, 4, 3, 2));
    // The changed pixel now has blue 0x42, green 2 and red 0x80.
    EXPECT_EQ(surface.pixel(3, 4), qRgb(0x80, 2, 0x42));
}

TEST(QtWindows, ThePointerIsTakenFromMouseEventsOverTheWindows) {
    QtPlatform platform;
    platform.Main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&platform.Main()));
    // The pointer is read from the move event's global position, so CursorScreen reports screen
    // coordinates. A later SetCursorScreen replaces it.
    const QPoint global = platform.Main().mapToGlobal(QPoint(123, 45));
    QMouseEvent move(QEvent::MouseMove, QPointF(123, 45), QPointF(global), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&platform.Main(), &move);
    EXPECT_EQ(platform.Input().CursorScreen(), (Point{global.x(), global.y()}));
    platform.Input().SetCursorScreen({7, 9});
    EXPECT_EQ(platform.Input().CursorScreen(), (Point{7, 9}));
}

TEST(QtWindows, PresentShowsOnTheWindowThatWasNamed) {
    QtPlatform platform;
    const Picture picture;
    // At (796, 172) the 4 x 4 picture exactly fills the floating window's bottom-right corner,
    // ending at (799, 175) of its 800 x 176 area.
    platform.GetWindows().Present(WindowId::Float, picture.View(), {0, 0, 4, 4}, {796, 172});
    // Presenting to the floating window leaves the main surface untouched.
    EXPECT_EQ(CountNot(platform.Main().Surface(), kWhite), 0);
    const QImage painted = platform.Float().grab().toImage();
    EXPECT_EQ(CountNot(painted, kBlack), 16);
    EXPECT_EQ(painted.pixel(799, 175), Picture::At(3, 3));

    platform.Main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&platform.Main()));
    // A single source pixel, (2, 0), is placed at the centre of the shown main window and must
    // appear in what is painted.
    platform.GetWindows().Present(WindowId::Main, picture.View(), {2, 0, 1, 1}, {400, 300});
    EXPECT_EQ(platform.Main().grab().toImage().pixel(400, 300), Picture::At(2, 0));
}

TEST(QtWindows, CoordinatesFollowEachWindow) {
    QtPlatform platform;
    platform.Main().move(40, 30);
    platform.Float().move(100, 450);
    Windows& windows = platform.GetWindows();
    const QPoint main_origin = platform.Main().mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(windows.ClientToScreen(WindowId::Main, {10, 20}),
              (Point{main_origin.x() + 10, main_origin.y() + 20}));
    // The test expects the floating window's client origin to equal its position, (100, 450), so
    // (5, 6) maps to (105, 456). The main window's origin is taken from mapToGlobal instead, since
    // it has a frame.
    EXPECT_EQ(windows.ClientToScreen(WindowId::Float, {5, 6}), (Point{105, 456}));
    EXPECT_EQ(windows.ScreenToClient(WindowId::Float, {100, 450}), (Point{0, 0}));
    // No clamping happens: a point one above the window gives client y -1.
    EXPECT_EQ(windows.ScreenToClient(WindowId::Main, {main_origin.x(), main_origin.y() - 1}),
              (Point{0, -1}));
}

TEST(QtWindows, MouseButtonsOfBothWindowsReachTheEngine) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    QTest::mouseClick(&platform.Main(), Qt::LeftButton);
    QTest::mouseClick(&platform.Main(), Qt::RightButton);
    QTest::mouseClick(&platform.Float(), Qt::MiddleButton);
    QTest::mouseClick(&platform.Float(), Qt::LeftButton);
    QTest::mouseClick(&platform.Main(), Qt::BackButton);
    // Presses on the main window go to FormMouseDown and those on the floating window go to
    // MsgFormMouseDown. The back button is not passed on.
    EXPECT_EQ(sink.presses, (std::vector{MouseButton::Left, MouseButton::Right}));
    // The floating window's presses come with where they were made (its centre by default).
    using Press = std::pair<MouseButton, Point>;
    // mouseClick without a position uses rect().center(); for 800 x 176 that is ((0 + 799) / 2, (0
    // + 175) / 2) = (399, 87).
    EXPECT_EQ(sink.float_presses, (std::vector{Press{MouseButton::Middle, {399, 87}},
                                               Press{MouseButton::Left, {399, 87}}}));
}

// Uncovering the window shows the engine's screen image, not what was presented last.
TEST(QtWindows, AnExposeOfTheMainWindowAsksTheEngineToPaint) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    platform.Main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&platform.Main()));
    const int shown = sink.paints;
    // Showing the window exposes it at least once, and each expose asks the engine to paint.
    EXPECT_GE(shown, 1);
    QExposeEvent expose(QRegion(0, 0, 800, 600));
    QApplication::sendEvent(platform.Main().windowHandle(), &expose);
    // One further expose of the whole client area gives exactly one more FormPaint.
    EXPECT_EQ(sink.paints, shown + 1);
}

TEST(QtWindows, DoubleClickIsTwoPresses) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    // What Qt delivers for a double click: the second press, then the double click.
    for (QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
          QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // Presses and the double click carry LeftButton in the buttons held; releases carry none.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, QPointF(9, 9), QPointF(9, 9), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&platform.Main(), &event);
    }
    // Three button-down events arrive, two presses and a double click, yet the engine is expected
    // to see exactly two presses.
    EXPECT_EQ(sink.presses, (std::vector{MouseButton::Left, MouseButton::Left}));
}

TEST(QtWindows, WheelGivesOneCallPerNotch) {
    struct Case {
        const char* name;
        std::vector<int> deltas;
        std::vector<bool> ups;
    };
    // A notch is 120. For example, 60 + 60 + 60 = 180 gives one notch up with 60 left over, and 40
    // + 40 = 80 gives none. Going from 90 to -120 drops the 90, so -120 gives one notch down; the
    // final 30 reverses again and stays unfinished.
    const Case cases[] = {
        {"one notch up", {120}, {true}},
        {"two notches down at once", {-240}, {false, false}},
        {"halves add up", {60, 60, 60}, {true}},
        {"fractions below a notch", {40, 40}, {}},
        {"a reversal drops the unfinished part", {90, -120, 30}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPlatform platform;
        RecordingSink sink;
        platform.AttachSink(&sink);
        for (int delta : c.deltas) {
            // The vertical angle delta carries the notch amount; the pixel delta is left empty.
            QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&platform.Main(), &event);
        }
        EXPECT_EQ(sink.wheel_ups, c.ups);
    }
}

TEST(QtWindows, CloseButtonClosesOnlyWhenTheEngineAgrees) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    MainWindow& main = platform.Main();
    QSignalSpy closed(&main, &MainWindow::Closed);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    sink.allow_close = false;
    // FormCloseRequest answering false makes close() return false; the window stays visible and
    // Closed is not emitted.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(closed.count(), 0);

    sink.allow_close = true;
    // RequestClose asks the engine through the same FormCloseRequest, so the count reaches 2. With
    // agreement, the window hides and Closed fires once.
    platform.RequestClose();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(sink.close_requests, 2);
}

}  // namespace
}  // namespace kelvane::qt
