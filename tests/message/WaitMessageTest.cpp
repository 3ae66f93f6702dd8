// Waiting on a page: advancing, skip, auto, hiding the window, the log; and choices.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ScriptGame;

// Five one-line messages "m1" … "m5" with voices v1 … v5, then a wait.
const char kPages[] = R"(
    msg "m1" voice "v1"
    msg "m2" voice "v2"
    msg "m3"
    msg "m4" voice "v4"
    msg "m5" voice "v5"
    wait 0
    end
)";

// Starts the game at text speed 3 (pages complete on their first typing tick).
HeadlessSession& StartPages(ScriptGame& game, const std::string& input) {
    HeadlessSession& session = game.Start(input);
    game.State().sys.SetTextSpeed(3);
    return session;
}

TEST(WaitMessageTest, AClickOrReturnAdvancesAndLogsThePage) {
    ScriptGame game({{1, kPages}});
    HeadlessSession& session =
        StartPages(game, "30 click 5 5\n60 key Return down\n61 key Return up");
    session.RunUntil(30);
    EngineState& s = game.State();
    EXPECT_EQ(s.TaskCode, kTaskWaitMessage);
    EXPECT_EQ(s.msg.CurTextIdx, 0);
    session.RunUntil(40);
    EXPECT_EQ(s.msg.CurTextIdx, 1);
    const MessageLog& log = game.Session().GetEngine().GetMessageWindow().Log();
    EXPECT_EQ(log.LogText[0], u"m1");
    EXPECT_EQ(log.LogVoicePath[0], u"VOICE\\v1.ogg");
    session.RunUntil(64);  // the tick at 60 ms advances and sets the guard
    EXPECT_EQ(s.msg.CurTextIdx, 2);
    EXPECT_GE(s.input.KeyGuard, 24);
    EXPECT_EQ(log.LogText[1], u"m1");
    EXPECT_EQ(log.LogVoicePath[0], u"VOICE\\v2.ogg");
}

TEST(WaitMessageTest, ControlSkipsPagesAndSkipsTheirVoices) {
    ScriptGame game({{1, kPages}});
    HeadlessSession& session = StartPages(game, "20 key Control down");
    session.RunUntil(100);
    // All five pages passed; only the first, reached before Control went down, was voiced.
    EXPECT_EQ(game.Session().GetEngine().GetMessageWindow().Log().LogText[0], u"m5");
    EXPECT_EQ(game.Session().GetEngine().Sound().LastVoicePath(), u"VOICE\\v1.ogg");
}

TEST(WaitMessageTest, ReadSkipStopsAtTheFirstUnreadMessage) {
    ScriptGame game({{1, kPages}});
    HeadlessSession& session = StartPages(game, "");
    EngineState& s = game.State();
    for (int m : {0, 1, 2}) s.sys.SetKidoku(1, m);
    s.msg.ReadSkipMode = true;
    session.RunUntil(100);
    EXPECT_EQ(s.TaskCode, kTaskWaitMessage);
    EXPECT_EQ(s.msg.CurTextIdx, 3);
    EXPECT_FALSE(s.msg.ReadSkipMode);
    EXPECT_FALSE(s.msg.SkipNow);
}

TEST(WaitMessageTest, AutoModeAdvancesAfterAutoWaitSec) {
    ScriptGame game({{1, kPages}});
    HeadlessSession& session = StartPages(game, "");
    EngineState& s = game.State();
    s.sys.SetAutoWaitSec(1);
    s.msg.AutoMode = true;
    session.RunUntil(1000);
    EXPECT_EQ(s.msg.CurTextIdx, 0);
    session.RunUntil(1030);  // 1,000 ms of AutoClock after typing ended at 6 ms
    EXPECT_EQ(s.msg.CurTextIdx, 1);
    EXPECT_TRUE(s.msg.AutoMode);  // the clock advancing keeps it on
}

// Settings come from a file: a pause whose milliseconds overflow 32 bits, or a page held
// for longer than AutoClock can count, must not make auto mode turn pages at once.
TEST(WaitMessageTest, AutoModeWaitsOnWithHugePausesAndClocks) {
    for (int32_t pause : {2147484, INT32_MAX}) {
        ScriptGame game({{1, kPages}});
        HeadlessSession& session = StartPages(game, "");
        EngineState& s = game.State();
        s.sys.SetAutoWaitSec(pause);
        s.msg.AutoMode = true;
        session.RunUntil(100);
        EXPECT_EQ(s.msg.CurTextIdx, 0) << pause;
        // 24.9 days on one page: the clock stays at its largest value instead of wrapping.
        s.msg.AutoClock = INT32_MAX - 15;
        session.RunUntil(200);
        EXPECT_EQ(s.msg.AutoClock, INT32_MAX) << pause;
        EXPECT_EQ(s.msg.CurTextIdx, 0) << pause;
    }
}

TEST(WaitMessageTest, SpaceHidesTheWindowAndAClickShowsItWithoutAdvancing) {
    ScriptGame game({{1, kPages}});
    HeadlessSession& session =
        StartPages(game, "30 key Space down\n35 key Space up\n400 click 5 5");
    session.RunUntil(33);
    EngineState& s = game.State();
    EXPECT_FALSE(s.msg.MsgShown);
    EXPECT_EQ(s.input.KeyGuard, 25);
    session.RunUntil(350);
    EXPECT_FALSE(s.msg.MsgShown);
    session.RunUntil(403);
    EXPECT_TRUE(s.msg.MsgShown);
    EXPECT_EQ(s.msg.CurTextIdx, 0);
}

// While floating, hiding and showing the message window only hide and show the floating
// window; the main window keeps the scene.
TEST(WaitMessageTest, FloatingHidingAndShowingActOnTheFloatingWindowOnly) {
    for (const char* toggle : {"key Space down", "menu ItemMsgClear"}) {
        ScriptGame game({{1, kPages}});
        HeadlessSession& session = StartPages(
            game, std::string("30 ") + toggle + "\n35 key Space up\n400 " + toggle);
        EngineState& s = game.State();
        Windows& windows = game.Session().GetEngine().GetPlatform().GetWindows();
        s.ItemMsgFloat = true;
        s.sc.SetPopupEnabled(true);
        windows.ShowFloat(true);
        session.RunUntil(20);
        const TABitmap main_before = game.Session().Platform().Surface(WindowId::Main);
        session.RunUntil(33);
        EXPECT_FALSE(s.msg.MsgShown) << toggle;
        EXPECT_FALSE(windows.FloatShown()) << toggle;
        session.RunUntil(403);
        EXPECT_TRUE(s.msg.MsgShown) << toggle;
        EXPECT_TRUE(windows.FloatShown()) << toggle;
        EXPECT_EQ(s.msg.CurTextIdx, 0) << toggle;
        const TABitmap& main_after = game.Session().Platform().Surface(WindowId::Main);
        for (int32_t y = 0; y < 600; y += 50) {
            EXPECT_EQ(std::memcmp(main_before.Row(y), main_after.Row(y), 4 * 800), 0)
                << toggle << " row " << y;
        }
    }
}

TEST(WaitMessageTest, SeventeenPageUpsStopAtTheSixteenthEntry) {
    std::string source;
    for (int i = 1; i <= 20; ++i) source += "msg \"p" + std::to_string(i) + "\"\n";
    source += "wait 0\nend\n";
    std::string input;
    for (int i = 0; i < 19; ++i) input += std::to_string(20 + 10 * i) + " click 5 5\n";
    // Page 20 waits from about 220 ms; then 17 wheel notches, one every 200 ms.
    for (int i = 0; i < 17; ++i) input += std::to_string(400 + 200 * i) + " wheel up\n";
    ScriptGame game({{1, source}});
    HeadlessSession& session = StartPages(game, input);
    EngineState& s = game.State();
    const MessageLog& log = game.Session().GetEngine().GetMessageWindow().Log();
    session.RunUntil(390);
    ASSERT_EQ(s.msg.CurTextIdx, 19);
    EXPECT_EQ(log.LogText[0], u"p19");
    session.RunUntil(400 + 200 * 15 + 100);
    EXPECT_EQ(log.LogPos, 16);
    EXPECT_TRUE(s.msg.LogView);
    EXPECT_EQ(game.Session().GetEngine().GetMessageWindow().Layout().lines[0], u"p4");
    session.RunUntil(400 + 200 * 16 + 100);
    EXPECT_EQ(log.LogPos, 16);
    EXPECT_EQ(game.Session().GetEngine().GetMessageWindow().Layout().lines[0], u"p4");
}

TEST(ChoiceTest, DownThenReturnPicksTheFirstOptionAndLogsIt) {
    // A page first: the window counts as shown from the first message on.
    ScriptGame game({{1, "msg \"q\"\nselect \"傘を貸す\" \"一緒に帰る\"\nwait 0\nend\n"}});
    HeadlessSession& session = StartPages(
        game,
        "20 click 1 1\n60 key Down down\n63 key Down up\n300 key Return down\n303 key Return up");
    session.RunUntil(50);
    EngineState& s = game.State();
    const Choices& choices = game.Session().GetEngine().GetChoices();
    EXPECT_EQ(choices.ChoiceCount, 2);
    EXPECT_EQ(choices.ChoiceText[1], u"一緒に帰る");
    session.RunUntil(200);
    EXPECT_EQ(s.TaskCode, kTaskWaitSelect);
    EXPECT_EQ(s.input.CursorMain, (Point{16, 472}));
    session.RunUntil(303);
    EXPECT_EQ(s.sc.ScVar(1), 1);
    EXPECT_EQ(game.Session().GetEngine().GetMessageWindow().Log().LogText[0],
              u"【選択肢】/傘を貸す");
    EXPECT_EQ(game.Session().GetEngine().GetMessageWindow().Log().LogVoicePath[0], u"");
    EXPECT_EQ(s.TaskCode, kTaskScript);
}

TEST(ChoiceTest, PointerBandsAndOptionsBeyondTheCount) {
    struct Case {
        int32_t y;
        int option;
    };
    for (Case c :
         {Case{455, 0}, Case{456, 1}, Case{487, 1}, Case{488, 2}, Case{583, 4}, Case{584, 0}}) {
        EXPECT_EQ(Choices::HoverMain({10, c.y}), c.option) << c.y;
    }
    EXPECT_EQ(Choices::HoverFloat({10, 160}), 4);
    EXPECT_EQ(Choices::HoverFloat({10, 161}), 0);
    EXPECT_EQ(Choices::HoverMain({800, 500}), 0);

    // A click on row 3 of a two-option choice does nothing.
    ScriptGame game({{1, "msg \"q\"\nselect \"a\" \"b\"\nwait 0\nend\n"}});
    HeadlessSession& session = StartPages(game, "20 click 1 1\n60 click 100 530\n90 click 100 500");
    session.RunUntil(80);
    EXPECT_EQ(game.State().TaskCode, kTaskWaitSelect);
    session.RunUntil(100);
    EXPECT_EQ(game.State().sc.ScVar(1), 2);
}

TEST(ChoiceTest, OptionsSplitAtSlashesAndThirtyCharacters) {
    ScriptGame game({{1, "select \"" + std::string(35, 'x') + "/b/c/d/e\"\nend\n"}});
    game.Start();
    game.Tick();
    const Choices& choices = game.Session().GetEngine().GetChoices();
    EXPECT_EQ(choices.ChoiceCount, 4);
    EXPECT_EQ(choices.ChoiceText[0], std::u16string(30, u'x'));
    EXPECT_EQ(choices.ChoiceText[1], u"xxxxx");
    EXPECT_EQ(choices.ChoiceText[3], u"c");
}

}  // namespace
}  // namespace kelvane
