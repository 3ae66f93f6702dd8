// Keyboard state and the foreground test.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include "platform/qt/FloatWindow.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QueryDialog.h"

namespace kelvane::qt {
namespace {

// Builds a key event with no modifiers and no text and delivers it with sendEvent, so the key
// state is already updated when the call returns; auto_repeat marks the release and press pairs
// that a key held down produces.
void SendKey(QWidget& window, QEvent::Type type, int key, bool auto_repeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), auto_repeat);
    QApplication::sendEvent(&window, &event);
}

// Each test starts with the main window shown and active. SetUp fails the test if activation never
// arrives, because keyboard delivery and IsForeground below rely on a game window being in front.
class QtInputTest : public testing::Test {
protected:
    void SetUp() override {
        platform_.Main().show();
        platform_.Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&platform_.Main()));
    }

    bool Held(Key key) { return platform_.Input().IsKeyHeld(key); }

    QtPlatform platform_;
};

TEST_F(QtInputTest, EachKeyIsHeldFromPressToRelease) {
    // Qt's Key_Return and the keypad's Key_Enter both map to Key::Return; each pair runs the same
    // press, repeat and release sequence.
    const std::pair<int, Key> keys[] = {
        {Qt::Key_Return, Key::Return},
        {Qt::Key_Enter, Key::Return},
        {Qt::Key_Space, Key::Space},
        {Qt::Key_Up, Key::Up},
        {Qt::Key_Down, Key::Down},
        {Qt::Key_PageUp, Key::PageUp},
        {Qt::Key_PageDown, Key::PageDown},
        {Qt::Key_F1, Key::F1},
        {Qt::Key_F2, Key::F2},
    };
    for (const auto& [qt_key, key] : keys) {
        // Passing the Qt key code makes a failure name the key it came from.
        SCOPED_TRACE(qt_key);
        // Each key must start released, which also checks that the previous pair's final release
        // cleared its key.
        EXPECT_FALSE(Held(key));
        SendKey(platform_.Main(), QEvent::KeyPress, qt_key);
        EXPECT_TRUE(Held(key));
        // Auto-repeat releases while the key stays down.
        SendKey(platform_.Main(), QEvent::KeyRelease, qt_key, true);
        SendKey(platform_.Main(), QEvent::KeyPress, qt_key, true);
        // After an auto-repeat release and press, the key must still count as held; only the
        // release sent without auto_repeat clears it.
        EXPECT_TRUE(Held(key));
        SendKey(platform_.Main(), QEvent::KeyRelease, qt_key);
        EXPECT_FALSE(Held(key));
    }
}

TEST_F(QtInputTest, KeysCountInEveryWindowOfTheGame) {
    // Pressed in the game, released in a dialog: released, as GetKeyState would say.
    SendKey(platform_.Main(), QEvent::KeyPress, Qt::Key_Space);
    // Down is pressed in the floating window, not the main one, yet both presses are expected to
    // show in the single state that platform_.Input() reports.
    SendKey(platform_.Float(), QEvent::KeyPress, Qt::Key_Down);
    EXPECT_TRUE(Held(Key::Space));
    EXPECT_TRUE(Held(Key::Down));
    EXPECT_FALSE(Held(Key::Up));
    // The release reaches the query dialog rather than the window that saw the press, and still
    // clears Space while Down stays held.
    SendKey(platform_.Query(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(Held(Key::Space));
    EXPECT_TRUE(Held(Key::Down));
}

TEST_F(QtInputTest, ModifiersComeFromTheKeyboardState) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        GTEST_SKIP() << "made-up key events do not change an X server's keyboard state";
    }
    // Through the window system, with the modifier state a keyboard reports.
    QWindow* window = platform_.Main().windowHandle();
    EXPECT_FALSE(Held(Key::Control));
    // QTest::keyPress through the QWindow carries the given modifier flags. The expectations show
    // a modifier counts as held exactly while those flags report it.
    QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(Held(Key::Control));
    EXPECT_FALSE(Held(Key::Shift));
    QTest::keyPress(window, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Held(Key::Shift));
    // Only ShiftModifier is reported with this release, so Control clears and Shift stays held.
    QTest::keyRelease(window, Qt::Key_Control, Qt::ShiftModifier);
    EXPECT_FALSE(Held(Key::Control));
    EXPECT_TRUE(Held(Key::Shift));
    QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(Held(Key::Shift));
}

TEST_F(QtInputTest, LeavingTheApplicationReleasesKeys) {
    SendKey(platform_.Main(), QEvent::KeyPress, Qt::Key_Return);
    SendKey(platform_.Main(), QEvent::KeyPress, Qt::Key_F2);
    ASSERT_TRUE(Held(Key::Return));
    // The offscreen platform never deactivates the application, so say it did.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(Held(Key::Return));
    EXPECT_FALSE(Held(Key::F2));
    // After the application is reported active again, presses register as usual.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    SendKey(platform_.Main(), QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(Held(Key::Return));
}

// The main window is active from SetUp, so the game counts as in front. An unrelated active widget
// makes it not in front, and the floating window being active makes it in front again.
TEST_F(QtInputTest, ForegroundIsEitherGameWindow) {
    EXPECT_TRUE(platform_.Input().IsForeground());

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(platform_.Input().IsForeground());

    platform_.Float().show();
    platform_.Float().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&platform_.Float()));
    EXPECT_TRUE(platform_.Input().IsForeground());
}

// Under X11 the press that brings the window to the front arrives before the focus: it
// counts as made in front, once.
TEST_F(QtInputTest, APressThatActivatesAGameWindowCountsAsInFront) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The casts give the initializer list one element type, GameWindow*, for the main and floating
    // windows.
    for (GameWindow* window : {static_cast<GameWindow*>(&platform_.Main()),
                               static_cast<GameWindow*>(&platform_.Float())}) {
        // The other widget stays active, yet the first query after the click answers true and the
        // very next answers false: the click grants one in-front answer, not lasting focus.
        QTest::mouseClick(window, Qt::LeftButton);
        EXPECT_TRUE(platform_.Input().IsForeground());
        EXPECT_FALSE(platform_.Input().IsForeground());
    }
}

TEST_F(QtInputTest, PointerMovesWhereTheEngineSends) {
    // The position set is read back unchanged, in screen coordinates.
    platform_.Input().SetCursorScreen({123, 45});
    EXPECT_EQ(platform_.Input().CursorScreen(), (Point{123, 45}));
}

}  // namespace
}  // namespace kelvane::qt
