// The debug window: shown only with its marker file, its read-out labels, and its buttons.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/StateDump.h"
#include "support/TestGame.h"
#include "text/Utf.h"

namespace kelvane {
namespace {

using test::ScriptGame;

// One voiced message, a zero wait, then the end.
const char kPage[] = "msg \"a\" voice \"v1\"\nwait 0\nend\n";

// Indexes Labels() by the enum's value and converts the UTF-16 text to UTF-8 for comparison.
std::string Label(const Engine& engine, DebugLabel label) {
    return Utf16ToUtf8(engine.GetDebugWindow().Labels()[static_cast<int>(label)]);
}

// Without the marker file only the BGM slot changes, to the voice path; the other four keep their
// own names as text, which the state dump shows next to an empty memo.
TEST(DebugWindowTest, WithoutTheMarkerItStaysHiddenAndOnlyTheVoiceLabelChanges) {
    ScriptGame game({{1, kPage}});
    HeadlessSession& session = game.Start("20 key Return down\n");
    session.RunUntil(60);
    const Engine& engine = session.GetEngine();
    EXPECT_FALSE(engine.GetDebugWindow().Visible());
    EXPECT_EQ(Label(engine, DebugLabel::Bgm), "PV:VOICE\\v1.ogg");
    EXPECT_EQ(Label(engine, DebugLabel::Key), "KEY_LABEL");
    std::string dump = DumpState(engine, 0, 0);
    EXPECT_NE(dump.find("\"Debug\":{\"visible\":false,\"labels\":{\"BGM_LABEL\":\"PV:VOICE\\\\v1.ogg\","
                        "\"MOUSE_LABEL\":\"MOUSE_LABEL\",\"KEY_LABEL\":\"KEY_LABEL\","
                        "\"TASK_LABEL\":\"TASK_LABEL\",\"MSGLOG_LABEL\":\"MSGLOG_LABEL\"},"
                        "\"memo\":[]}"),
              std::string::npos)
        << dump;
}

TEST(DebugWindowTest, WithTheMarkerTheLabelsFollowEveryTick) {
    ScriptGame game({{1, kPage}});
    // An empty file with this name in the game directory is the marker, and it must exist before
    // Start.
    std::ofstream(game.Dir() / "ふしぎなまどをひらく.txt") << "";
    // Each input line is a time in milliseconds followed by an event: a pointer move to 5,7, then
    // Return pressed at 20 and released at 40.
    HeadlessSession& session = game.Start("20 move 5 7\n20 key Return down\n40 key Return up\n");
    const Engine& engine = session.GetEngine();
    EXPECT_TRUE(engine.GetDebugWindow().Visible());
    session.RunUntil(22);  // the tick at 21 ms samples the key
    EXPECT_EQ(Label(engine, DebugLabel::Key), "RTRN ");
    // The pointer on the screen, in the main window and in the floating window.
    EXPECT_EQ(Label(engine, DebugLabel::Mouse), "鼠:245,219 5,7 5,-417");
    session.RunUntil(50);
    // After the release at 40 ms the key label is empty again.
    EXPECT_EQ(Label(engine, DebugLabel::Key), "");
    const EngineState& s = game.State();
    char task[32];
    // Task label: "1", the current step of sc, and TaskCode as eight uppercase hex digits.
    std::snprintf(task, sizeof task, "1 %d %08X", s.sc.CurStep(), static_cast<uint32_t>(s.TaskCode));
    EXPECT_EQ(Label(engine, DebugLabel::Task), task);
    EXPECT_EQ(Label(engine, DebugLabel::MsgLog), "0");
}

// SET, CLR and RND act on pictures 201 to 299 and system variables 101 to 299; the neighbours 200,
// 100 and 300 are set beforehand and must come out untouched.
TEST(DebugWindowTest, UnlockButtonsTouchPictures201To299AndVariables101To299) {
    ScriptGame game({{1, "wait 0\nend\n"}});
    HeadlessSession& session = game.Start("20 debug SET\n40 debug CLR\n60 debug RND\n");
    SysBlock& sys = game.State().sys;
    sys.SetCgSeen(200, true);
    sys.SetSysVar(100, 7);
    sys.SetSysVar(300, 7);
    auto all = [&sys](int value) {
        bool same = true;
        for (int p = 201; p <= 299; ++p) same = same && sys.CgSeen(p) == (value != 0);
        for (int v = 101; v <= 299; ++v) same = same && sys.SysVar(v) == value;
        return same;
    };
    session.RunUntil(30);
    EXPECT_TRUE(all(1));
    session.RunUntil(50);
    EXPECT_TRUE(all(0));
    session.RunUntil(70);
    // RND leaves each of the 199 variables at 0 or 1, and between 51 and 149 ones passes as
    // random.
    int ones = 0;
    for (int v = 101; v <= 299; ++v) {
        ASSERT_TRUE(sys.SysVar(v) == 0 || sys.SysVar(v) == 1);
        ones += sys.SysVar(v);
    }
    EXPECT_GT(ones, 50);
    EXPECT_LT(ones, 150);
    EXPECT_TRUE(sys.CgSeen(200)) << "picture 200 is left alone";
    EXPECT_EQ(sys.SysVar(100), 7);
    EXPECT_EQ(sys.SysVar(300), 7);
}

TEST(DebugWindowTest, TheListsHaveTheirLinesAndTitles) {
    ScriptGame game({{1, "sc[1] = -5\nsys[512] = 9\nmsg \"頁\" voice \"v1\"\nwait 0\nend\n"}});
    HeadlessSession& session = game.Start("100 debug VARS\n");
    game.State().sys.SetTextSpeed(3);
    session.RunUntil(110);
    const std::vector<std::u16string>& vars = session.GetEngine().GetDebugWindow().Memo();
    // Title, 64 lines of eight scenario variables, a blank line, a second title and 64 lines of
    // system variables: 1 + 64 + 1 + 1 + 64 = 131 lines.
    ASSERT_EQ(vars.size(), 131u);
    EXPECT_EQ(vars[0], u"--シナリオ変数--");
    EXPECT_EQ(Utf16ToUtf8(vars[1]), "1:-5 2:0 3:0 4:0 5:0 6:0 7:0 8:0 ");
    EXPECT_EQ(vars[65], u"");
    EXPECT_EQ(vars[66], u"--システム変数--");
    // The last line holds system variables 505 to 512, which includes the 9 the script stored in
    // sys[512].
    EXPECT_EQ(Utf16ToUtf8(vars[130]), "505:0 506:0 507:0 508:0 509:0 510:0 511:0 512:9 ");

    // The page goes into the log once it is advanced.
    ScriptGame logged({{1, "msg \"頁\" voice \"v1\"\nmsg \"次\"\nwait 0\nend\n"}});
    HeadlessSession& second =
        logged.Start("100 key Return down\n110 key Return up\n200 debug LOG\n");
    logged.State().sys.SetTextSpeed(3);
    second.RunUntil(210);
    const std::vector<std::u16string>& log = second.GetEngine().GetDebugWindow().Memo();
    // Title plus 16 log entries; only the first page was advanced past, so entry 1 has its text
    // and voice and entries 2 to 16 are empty.
    ASSERT_EQ(log.size(), 17u);
    EXPECT_EQ(log[0], u"--メッセージログ--");
    EXPECT_EQ(log[1], u"1:頁:VOICE\\v1.ogg");
    EXPECT_EQ(log[2], u"2::");
    EXPECT_EQ(log[16], u"16::");
}

}  // namespace
}  // namespace kelvane
