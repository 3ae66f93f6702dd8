// The title screen's load list.

#include <gtest/gtest.h>

#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ScriptGame;

const char kTitle[] = "system title\nsystem popup 1\nmsg \"m1\"\nmsg \"m2\"\nwait 0\nend\n";

// The title is ready after its 500 ms fade; item 1 starts the game, item 2 opens the list.
TEST(TitleLoadTest, TheListLoadsTheChosenSlotAndClosesWithNothingChosenWithoutALine) {
    ScriptGame game({{1, kTitle}});
    HeadlessSession& first = game.Start("600 click 100 330\n700 comment 朝\n700 menu ItemSave3");
    game.State().sys.SetTextSpeed(3);
    first.RunUntil(750);
    ASSERT_EQ(game.State().msg.CurTextIdx, 0);
    first.GetEngine().Shutdown();

    auto second = test::MakeSession(
        game.Dir(), test::Input("600 click 100 370\n700 click 100 370\n700 menu ItemLoadT3"));
    ASSERT_TRUE(second->Start());
    EngineState& s = second->GetEngine().State();
    second->RunUntil(650);
    EXPECT_EQ(s.TaskCode, kTaskWaitTitleMenu);  // no line waited: the title goes on
    EXPECT_EQ(s.PopupAttached, PopupMenu::None);
    second->RunUntil(1300);
    EXPECT_TRUE(s.PlayMode);
    EXPECT_EQ(s.TaskCode, kTaskWaitMessage);
    EXPECT_EQ(s.msg.CurTextIdx, 0);
    EXPECT_EQ(s.PopupAttached, PopupMenu::PopupMenu1);
    const MenuModel& list = second->GetEngine().GetSlotMenus().Filled().at("ItemLoadT");
    EXPECT_TRUE(list[2].checked);
    EXPECT_TRUE(list[2].enabled);
    EXPECT_TRUE(list[2].caption.ends_with("　朝"));
    EXPECT_FALSE(list[0].enabled);
}

}  // namespace
}  // namespace kelvane
