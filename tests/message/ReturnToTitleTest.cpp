// Return to the title from the in-game menu: the question, and script 1 from its first
// title-menu instruction.

#include <gtest/gtest.h>

#include "support/TestGame.h"
#include "ui/ReturnToTitle.h"

namespace kelvane {
namespace {

using test::ScriptGame;

TEST(ReturnToTitleTest, TheWalkFindsTheFirstTitleInstructionBeforeTheEnd) {
    struct Case {
        const char* script;
        int32_t step;
    };
    const Case cases[] = {
        {"sc[3] = 7\nsystem title\nsystem title\nend\n", 0},
        {"system title\nend\n", -1},
        {"sc[1] = 1\nsystem 101\nend\n", 0},
        {"sc[1] = 1\nend\nsystem title\n", -1},  // after the end step: never reached
        {"sc[1] = 1\nsystem cursor 1\nend\n", -1},
    };
    for (const Case& c : cases) {
        ScriptGame game({{1, c.script}});
        game.Start();
        EXPECT_EQ(ReturnToTitle::StepBeforeTitle(game.Session().GetEngine().Script()), c.step)
            << c.script;
    }
}

TEST(ReturnToTitleTest, YesGoesToTheTitleAndNoResumesThePage) {
    for (bool yes : {true, false}) {
        ScriptGame game({{1, "jump story in 2\nsc[3] = 7\nsystem title\nend\n"},
                         {2, "story:\nsystem popup 1\nmsg \"a\"\nwait 0\nend\n"}});
        HeadlessSession& session =
            game.Start(std::string("100 answer ") + (yes ? "yes" : "no") + "\n100 menu ItemTitle");
        game.State().sys.SetTextSpeed(3);
        session.RunUntil(99);
        ASSERT_EQ(game.State().TaskCode, kTaskWaitMessage);
        session.RunUntil(103);  // the tick at 102 ms asks, and runs the script task after it
        const EngineState& s = game.State();
        EXPECT_EQ(s.TaskCode, yes ? kTaskDispTitleMenu : kTaskWaitMessage) << yes;
        EXPECT_EQ(s.sc.CurScript(), yes ? 1 : 2) << yes;
        EXPECT_EQ(s.sc.ScVar(3), 0) << yes;  // the steps before the title are skipped
        EXPECT_TRUE(session.Platform().TickEnabled()) << yes;
        EXPECT_EQ(s.LastQuestion, std::u16string(u"タイトルに戻りますか？"));
        EXPECT_EQ(s.DialogOk, yes);
    }
}

}  // namespace
}  // namespace kelvane
