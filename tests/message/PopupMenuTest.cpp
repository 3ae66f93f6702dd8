// The in-game context menu through the headless runner's menu lines.

#include <gtest/gtest.h>

#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ScriptGame;

// Three pages after the popup instruction, then a wait.
const char kPages[] = "system popup 1\nmsg \"m1\"\nmsg \"m2\"\nmsg \"m3\"\nwait 0\nend\n";

TEST(PopupMenuTest, NoMenuBeforeAPageAttachesIt) {
    ScriptGame game({{1, kPages}});
    // The menu line at 1 ms comes before any page and is dropped. The one at 50 ms turns skip on,
    // which runs through all three pages to the wait.
    HeadlessSession& session = game.Start("1 menu ItemMsgSkip\n50 menu ItemMsgSkip");
    game.State().sys.SetTextSpeed(3);
    session.RunUntil(20);
    EXPECT_FALSE(game.State().msg.SkipMode);  // nothing attached at 1 ms
    EXPECT_EQ(game.State().PopupAttached, PopupMenu::PopupMenu1);
    session.RunUntil(100);
    EXPECT_EQ(game.State().TaskCode, kTaskWaitKey);  // SkipMode ran through the pages
}

TEST(PopupMenuTest, OpeningTheMenuEndsAutoModeAndAutoStartsItAgain) {
    ScriptGame game({{1, kPages}});
    HeadlessSession& session = game.Start("30 menu ItemMsgKidoku\n60 menu ItemMsgAuto");
    EngineState& s = game.State();
    s.sys.SetTextSpeed(3);
    session.RunUntil(20);
    // Auto mode is set by hand at 20 ms so the menu opening at 30 ms has something to clear.
    s.msg.AutoMode = true;
    s.sys.SetAutoWaitSec(10);
    session.RunUntil(31);
    EXPECT_FALSE(s.msg.AutoMode);
    EXPECT_TRUE(s.msg.ReadSkipMode);
    session.RunUntil(61);
    EXPECT_TRUE(s.msg.AutoMode);
    // The call opens the menu again, and that clears the auto mode the menu item had just turned
    // on.
    EXPECT_TRUE(game.Session().GetEngine().ContextMenuPopup().has_value());
    EXPECT_FALSE(s.msg.AutoMode);  // every opening clears it
}

TEST(PopupMenuTest, ClearingTheWindowTogglesItAndCloseAsksTheQuitQuestion) {
    ScriptGame game({{1, kPages}});
    HeadlessSession& session =
        game.Start("30 menu ItemMsgClear\n60 menu ItemMsgClear\n90 answer yes\n90 menu ItemClose");
    game.State().sys.SetTextSpeed(3);
    session.RunUntil(33);
    EXPECT_FALSE(game.State().msg.MsgShown);
    session.RunUntil(63);
    EXPECT_TRUE(game.State().msg.MsgShown);
    // Hiding and showing the window leave the page where it was. The yes answer is queued at 90 ms
    // ahead of ItemClose, which asks the quit question.
    EXPECT_EQ(game.State().msg.CurTextIdx, 0);
    session.RunUntil(100);
    EXPECT_TRUE(session.GetEngine().Closed());
}

}  // namespace
}  // namespace kelvane
