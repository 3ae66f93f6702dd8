// The main window's context menu: built from the engine's items, the choice sent back.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "QtTestSupport.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtPlatform.h"

namespace kelvane::qt {
namespace {

// Opens the context menu with a right-click event and, once the menu shows, lets `act`
// handle it.
void OpenMenu(QtPlatform& platform, std::function<void(QMenu*)> act) {
    // The timer is armed before the event is sent so that it can run while the menu is up. After
    // 50 ms it takes the active popup, or gets null if no QMenu opened.
    QTimer::singleShot(50, [act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        act(menu);
        // Closing here ends a menu that act left open; a click that triggers an action has already
        // hidden it.
        if (menu && menu->isVisible()) menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), QPoint(10, 10));
    QApplication::sendEvent(&platform.Main(), &event);
}

TEST(QtContextMenuTest, ShowsTheEngineItemsAndSendsTheChosenOne) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    platform.Main().show();
    // An entry with an empty name and caption "-" becomes a separator. ItemMsgAuto's two true
    // flags make it checked, and ItemClose's false makes it disabled, as the index 2 and 3 checks
    // below expect.
    sink.menu = MenuModel{{"ItemMsgSkip", "ﾒｯｾｰｼﾞｽｷｯﾌﾟ"},
                          {"", "-"},
                          {"ItemMsgAuto", "ﾒｯｾｰｼﾞの自動進行", true, true},
                          {"ItemClose", "ゲーム終了", false}};
    QStringList captions;
    OpenMenu(platform, [&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            captions << (action->isSeparator() ? "-" : action->text());
        }
        EXPECT_TRUE(menu->actions()[2]->isChecked());
        EXPECT_FALSE(menu->actions()[3]->isEnabled());
        QAction* chosen = menu->actions()[2];
        // The click lands at the centre of the action's rectangle, as a user's would, so the sink
        // should record that item's name.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    });
    EXPECT_EQ(captions, (QStringList{"ﾒｯｾｰｼﾞｽｷｯﾌﾟ", "-", "ﾒｯｾｰｼﾞの自動進行", "ゲーム終了"}));
    EXPECT_EQ(sink.commands, (std::vector<std::string>{"ItemMsgAuto"}));

    sink.menu.reset();  // no menu attached: nothing opens
    bool opened = true;
    OpenMenu(platform, [&](QMenu* menu) { opened = menu != nullptr; });
    // With no menu to open, the wait lets the 50 ms timer fire before opened is checked.
    QTest::qWait(100);
    EXPECT_FALSE(opened);
    // The count stays at one: the earlier choice was not sent a second time.
    EXPECT_EQ(sink.commands.size(), 1u);
}

}  // namespace
}  // namespace kelvane::qt
