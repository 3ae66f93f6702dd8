// Rendering and typing a message page.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/Engine.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ScriptGame;

// Ticks spent in the typing task for a page.
int TypingTicks(const std::string& text, int speed, const std::string& input = "") {
    ScriptGame game({{1, "msg \"" + text + "\"\nend\n"}});
    game.Start(input);
    game.State().sys.SetTextSpeed(speed);
    game.Tick();
    EXPECT_EQ(game.State().TaskCode, kTaskDispMessage);
    int ticks = 0;
    while (game.State().TaskCode == kTaskDispMessage && ticks < 1000) {
        game.Tick();
        ++ticks;
    }
    EXPECT_EQ(game.State().TaskCode, kTaskWaitMessage);
    return ticks;
}

TEST(DispMessageTest, TypingTakes85Or22Or1TicksPerLineBySpeed) {
    const std::string lines[] = {"one", "one/two", "one/two/three"};
    const int expected[3][3] = {{85, 170, 255}, {22, 43, 64}, {1, 1, 1}};
    for (int speed = 1; speed <= 3; ++speed) {
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(TypingTicks(lines[n], speed), expected[speed - 1][n])
                << "speed " << speed << ", " << n + 1 << " lines";
        }
    }
    EXPECT_EQ(TypingTicks("", 1), 85);  // an empty text is one empty line
}

TEST(DispMessageTest, ControlOrAClickCompletesThePageOnThatTickAndReturnSetsTheGuard) {
    // Typing ticks run at 6, 9, … ms: the ninth, at 30 ms, sees the key or the click.
    EXPECT_EQ(TypingTicks("one/two/three", 1, "30 key Control down"), 9);
    EXPECT_EQ(TypingTicks("one/two/three", 1, "30 click 1 1"), 9);

    ScriptGame game({{1, "msg \"x\"\nend\n"}});
    game.Start("30 key Return down");
    game.Tick();
    while (game.State().TaskCode == kTaskDispMessage) game.Tick();
    EXPECT_EQ(game.State().input.KeyGuard, 10);
    EXPECT_EQ(game.State().msg.AutoClock, 0);
    EXPECT_EQ(game.State().msg.MsgProgress, 0);
}

TEST(DispMessageTest, ATypedPageShowsTheOrangeNameAndOutlinedWhiteText) {
    ScriptGame game({{1, "msg \"アキラ「おはよう。今日も早いね」\"\nend\n"}});
    HeadlessSession& session = game.Start();
    game.State().sys.SetTextSpeed(3);
    game.Tick();
    game.Tick();
    ASSERT_EQ(game.State().TaskCode, kTaskWaitMessage);
    EXPECT_EQ(game.State().msg.MsgLinesUsed, 1);
    const TABitmap& screen = session.Platform().Surface(WindowId::Main);
    auto count = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb colour) {
        int n = 0;
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                const uint8_t* p = screen.Row(y) + 4 * x;
                // Ink drawn over the black outline comes out up to one step darker.
                auto near = [](uint8_t got, uint8_t want) {
                    return got <= want && got + 2 >= want;
                };
                n += near(p[2], colour.red) && near(p[1], colour.green) && near(p[0], colour.blue);
            }
        }
        return n;
    };
    // The name: orange inside its box, none in the lines' area; text: white and black.
    EXPECT_GT(count(34, 424 + 35, 34 + 3 * 24, 424 + 60, Rgb{255, 192, 96}), 20);
    EXPECT_EQ(count(34, 424 + 63, 800, 600, Rgb{255, 192, 96}), 0);
    EXPECT_GT(count(34, 424 + 63, 34 + 15 * 24, 424 + 90, Rgb{255, 255, 255}), 50);
    EXPECT_GT(count(30, 424 + 60, 34 + 15 * 24, 424 + 92, Rgb{0, 0, 0}), 50);
    // The scene above the window is untouched (white, and nothing near it is darker).
    EXPECT_EQ(count(0, 0, 800, 424, Rgb{255, 255, 255}), 800 * 424);
}

// A page shown again at once (level 255: the floating window's toggle, leaving the log view)
// is wiped over the window image the last wipe left. With a wipe pattern of 255 everywhere,
// a sixty-fourth of that image stays in every pixel.
TEST(DispMessageTest, APageShownAgainAtOnceIsWipedOverTheImageTheLastWipeLeft) {
    ScriptGame game({{1, "msg \"one/two/three\"\nend\n"}},
                    {{7, {test::SolidPng(800, 176, {255, 255, 255}), {}}}});
    HeadlessSession& session = game.Start();
    Engine& engine = session.GetEngine();
    MessageWindow& window = engine.GetMessageWindow();
    game.Tick();
    while (game.State().TaskCode == kTaskDispMessage) game.Tick();
    ASSERT_TRUE(window.MsgWipeBmp.HasImage());
    TABitmap expected = window.MsgWipeBmp;

    engine.GetMsgForm().ItemMsgFloatClick();
    game.Tick();
    ASSERT_EQ(game.State().TaskCode, kTaskWaitMessage);
    window.MsgBmp.DrawRule(0, 0, 800, 176, 0, 0, window.MsgAuxBmp, expected, 255, 6);
    ASSERT_EQ(window.MsgWipeBmp.Height(), 176);
    EXPECT_EQ(0, std::memcmp(window.MsgWipeBmp.Row(0), expected.Row(0), 800 * 176 * 4));
    EXPECT_EQ(engine.GetLayers().MsgFrameBmp.Height(), Layers::kMsgHeight)
        << "the frame keeps only what it draws";
}

TEST(DispMessageTest, TheStateDumpCarriesThePage) {
    ScriptGame game({{1, "msg \"「" + std::string(40, 'a') + "\"\nend\n"}});
    game.Start();
    game.Tick();
    const MessageLayout& page = game.Session().GetEngine().GetMessageWindow().Layout();
    EXPECT_TRUE(page.has_name);
    EXPECT_EQ(game.State().msg.MsgLinesUsed, 2);
    EXPECT_EQ(page.lines[1], u"　" + std::u16string(11, u'a'));
}

}  // namespace
}  // namespace kelvane
