// Parsing the headless runner's input script.

#include <gtest/gtest.h>

#include "platform/headless/InputScript.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using Type = InputEvent::Type;

TEST(InputScriptTest, ParsesEveryVerb) {
    // Seventeen lines, less the comment line and the blank one, give 15 events. The trailing
    // comment and the CRLF ending are stripped.
    auto events = ParseInputScript(
        "# a comment line\n"
        "0 key PageDown down  # trailing comment\n"
        "5 key F2 up\r\n"
        "\n"
        "10 click 12 -3\n"
        "11 fmove 1 2\n"
        "12 wheel up\n"
        "13 focus none\n"
        "14 menu ItemLoadT5\n"
        "15 answer yes\n"
        "16 comment 今日の #1 セーブ\n"
        "17 comment cancel\n"
        "18 options EffOn=0 Speed=3 BgmVol=0\n"
        "18 options VoiceVol=9 close\n"
        "19 close\n"
        "20 debug VARS\n"
        "21 debug close\n",
        "in.txt");
    ASSERT_EQ(events.size(), 15u);
    EXPECT_EQ(events[0].type, Type::KeyDown);
    EXPECT_EQ(events[0].key, Key::PageDown);
    EXPECT_EQ(events[0].line, 2);
    EXPECT_EQ(events[1].type, Type::KeyUp);
    EXPECT_EQ(events[1].key, Key::F2);
    EXPECT_EQ(events[2].type, Type::Click);
    EXPECT_EQ(events[2].point, (Point{12, -3}));
    EXPECT_EQ(events[3].type, Type::FloatMove);
    EXPECT_TRUE(events[4].up);
    EXPECT_EQ(events[5].focus, InputEvent::FocusTarget::None);
    EXPECT_EQ(events[6].text, "ItemLoadT5");
    EXPECT_TRUE(events[7].yes);
    // The "#1" inside the comment text is kept: the trailing-comment rule does not cut a comment
    // verb's text.
    EXPECT_EQ(events[8].text, "今日の #1 セーブ");
    EXPECT_FALSE(events[8].cancel);
    EXPECT_TRUE(events[9].cancel);
    ASSERT_EQ(events[10].settings.size(), 3u);
    EXPECT_EQ(events[10].settings[1].key, "Speed");
    EXPECT_EQ(events[10].settings[1].value, 3);
    EXPECT_EQ(events[10].settings[2].value, 0);
    EXPECT_FALSE(events[10].cancel);
    // A final "close" on an options line sets cancel and is not counted as a setting. The line
    // before it has no close, so cancel stays false there.
    EXPECT_TRUE(events[11].cancel);
    EXPECT_EQ(events[11].settings.size(), 1u);
    EXPECT_EQ(events[12].type, Type::Close);
    EXPECT_EQ(events[12].ms, 19u);
    // "debug VARS" gives DebugButton::Variables, while "debug close" leaves the button empty.
    EXPECT_EQ(events[13].debug_button, DebugButton::Variables);
    EXPECT_EQ(events[14].type, Type::Debug);
    EXPECT_FALSE(events[14].debug_button.has_value());
}

// Points near 2^31 are bounded when read; played in a window and in full screen, nothing
// overflows on the way to the engine.
TEST(InputScriptTest, FarPointsAreBoundedAndPlayedSafely) {
    const std::string input =
        "10 move 2147483000 -2147483000\n20 click -2147483648 2147483647\n"
        "30 fmove 2147483647 2147483647\n40 fclick -2147483648 -2147483648\n"
        "50 options ScrFull=1\n50 menu ItemOption\n"
        "60 move 2147483000 -2147483000\n70 click -2147483648 2147483647\n";
    auto events = ParseInputScript(input, "in.txt");
    // 2147483000 is bounded to 2^20 = 1048576, and -2147483000 to -1048576.
    EXPECT_EQ(events[0].point, (Point{1 << 20, -(1 << 20)}));
    test::ScriptGame game({{1, "msg \"m\"\nwait 0\nend\n"}});
    HeadlessSession& session = game.Start(input);
    session.RunUntil(100);
    // The session must run past every event, at 70 ms and before, without reporting an error.
    EXPECT_FALSE(session.Platform().ErrorReported());
}

TEST(InputScriptTest, ErrorsNameFileAndLine) {
    // These lines cover a bad time, a negative time, unknown key names or states, missing or
    // non-numeric coordinates, unknown words, extra words, settings that are unknown or out of
    // range, and settings without a number.
    const char* bad[] = {
        "x key Return down", "10 key Escape down", "10 key Return pressed",
        "10 click 5",        "10 click 5 y",       "10 wheel left",
        "10 focus debug",    "10 answer maybe",    "10 close now",
        "10 jump",           "-5 close",
        "10 options Speed=4", "10 options MsgAuto=0", "10 options Volume=5",
        "10 options BgmVol",  "10 options SeVol=x",   "10 options close now",
        "10 debug OK",        "10 debug",
    };
    for (const char* line : bad) {
        try {
            // Each bad line follows a valid "0 close", so the error must begin with "in.txt:2: ".
            // This proves the line count is right.
            ParseInputScript(std::string("0 close\n") + line + "\n", "in.txt");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("in.txt:2: ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace kelvane
