// The tick on the headless platform: first task, waits, the 10 ms timer, errors.

#include <gtest/gtest.h>

#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::Input;
using test::MakeSession;
using test::ScriptImage;
using test::TempDir;

// One OpEnd and nothing else: the tests set the task and input state by hand instead of through
// script.
ScriptImage EndOnly() {
    return {{{OpEnd}}, {}};
}

class TickTest : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMinimalGame(dir_.Path(), EndOnly()); }

    // EXPECT rather than ASSERT lets the helper still return the session when Start fails, while
    // the test is marked failed.
    std::unique_ptr<HeadlessSession> Start(const std::string& input = "",
                                           uint32_t clock_start = 0) {
        auto session = MakeSession(dir_.Path(), Input(input), clock_start);
        EXPECT_TRUE(session->Start());
        return session;
    }

    TempDir dir_;
};

TEST_F(TickTest, TheFirstTickRunsTaskInitAndLeavesTheScriptPositioned) {
    auto session = Start();
    EngineState& state = session->GetEngine().State();
    EXPECT_EQ(state.TaskCode, kTaskInit);
    // Before any Step the task is kTaskInit; a single tick reaches kTaskScript with script 1
    // current and an empty return stack.
    session->Step();
    EXPECT_EQ(state.TaskCode, kTaskScript);
    EXPECT_EQ(state.sc.CurScript(), 1);
    EXPECT_EQ(state.sc.CurStep(), -1);
    EXPECT_EQ(state.sc.ReturnDepth(), 0);
    EXPECT_FALSE(state.sc.CursorShown());
}

TEST_F(TickTest, WaitEndsWhenTheClockReachesTheDeadlineEvenAcrossWrapAround) {
    struct Case {
        uint32_t clock_start;
        int32_t wait_from_start;  // deadline relative to the clock at start
        uint32_t ends_at;         // first tick time (ms since start) that ends it
    };
    // From 0xFFFFFFF0 the deadline 30 ms later wraps to a small value, and from 0x7FFFFFF0 it
    // turns negative as int32, so a plain comparison would end both waits on the first tick
    // instead of at 30.
    const Case cases[] = {
        {0, -5, 3},  // already past: the first tick ends it
        {0, 30, 30},
        {0xFFFFFFF0u, 30, 30},  // the deadline lies past the wrap of the clock
        {0x7FFFFFF0u, 30, 30},  // and past the sign change
    };
    for (const Case& c : cases) {
        auto session = Start("", c.clock_start);
        session->Step();
        EngineState& state = session->GetEngine().State();
        state.TaskCode = kTaskWait;
        // WaitUntil holds an absolute clock value, not a delay; the loop below gives up at 1000 ms
        // so a wait that never ends fails instead of hanging.
        state.WaitUntil = static_cast<int32_t>(c.clock_start + c.wait_from_start);
        while (state.TaskCode == kTaskWait && session->NextTime() < 1000) session->Step();
        EXPECT_EQ(session->Time(), c.ends_at) << "clock start " << c.clock_start;
    }
}

TEST_F(TickTest, WaitKeyEndsOnReturnControlOrClickButNotSpace) {
    struct Case {
        const char* input;
        bool ends;
    };
    const Case cases[] = {
        {"10 key Return down", true}, {"10 key Control down", true}, {"10 click 5 5", true},
        {"10 key Space down", false}, {"10 wheel down", false},
    };
    for (const Case& c : cases) {
        auto session = Start(c.input);
        session->Step();
        EngineState& state = session->GetEngine().State();
        state.TaskCode = kTaskWaitKey;
        session->RunUntil(60);
        EXPECT_EQ(state.TaskCode != kTaskWaitKey, c.ends) << c.input;
    }
}

TEST_F(TickTest, TheTenMillisecondTimerCountsDownTheGuardAndAdvancesAutoClock) {
    auto session = Start();
    session->Step();
    EngineState& state = session->GetEngine().State();
    // The guard counts timer events, one per 10 ms, and AutoClock gains 10 per event, reaching 30
    // after three.
    state.input.KeyGuard = 3;
    state.msg.AutoClock = 0;
    session->RunUntil(31);  // ticks up to 30 ms: timer events at 10, 20 and 30
    EXPECT_EQ(state.input.KeyGuard, 0);
    EXPECT_EQ(state.msg.AutoClock, 30);
    session->RunUntil(70);
    EXPECT_EQ(state.input.KeyGuard, 0);  // not below 0
}

TEST_F(TickTest, GuardedKeysReadReleasedUntilTheGuardRunsOut) {
    auto session = Start("0 key Return down\n0 key Control down");
    session->Step();
    EngineState& state = session->GetEngine().State();
    state.input.KeyGuard = 15;  // 150 ms
    session->Step();
    // Return is held back by the guard while Control, pressed at the same instant, reads at once.
    EXPECT_FALSE(state.input.KeyReturn);
    EXPECT_TRUE(state.input.KeyCtrl);
    // The fifteenth timer event, at 150 ms, empties the guard, so by 160 the still-held Return
    // shows through.
    session->RunUntil(160);
    EXPECT_TRUE(state.input.KeyReturn);
}

TEST_F(TickTest, OneWheelNotchGivesExactlyOneTickOfKeyNext) {
    auto session = Start("9 wheel down");
    EngineState& state = session->GetEngine().State();
    int ticks_with_next = 0;
    while (session->NextTime() < 60) {
        session->Step();
        // KeyNext is summed as a number, so a notch that set it on two ticks would count 2.
        ticks_with_next += state.input.KeyNext;
    }
    EXPECT_EQ(ticks_with_next, 1);
}

TEST_F(TickTest, CursorPositionsAreSampledInBothWindowsCoordinates) {
    auto session = Start("5 move 10 430");
    session->RunUntil(7);
    const InputState& in = session->GetEngine().State().input;
    EXPECT_EQ(in.CursorMain, (Point{10, 430}));
    // Main y 430 reads message y 6, main 450 reads 26 and message (5, 6) reads main (5, 430): one
    // fixed offset of 424 rows and none in x.
    EXPECT_EQ(in.CursorMsg, (Point{10, 6}));
    EXPECT_NE(in.CursorScreen, in.CursorMain);
}

TEST_F(TickTest, SetCurPosMovesThePointerToAClientPointOfEitherWindow) {
    auto session = Start();
    session->Step();
    Engine& engine = session->GetEngine();
    const InputState& in = engine.State().input;
    engine.SetCurPos(100, 450);
    Point screen = in.CursorMain;  // the screen point until the next sample
    // Only the next Step resamples the pointer and fills all three fields from its new place.
    session->Step();
    EXPECT_EQ(in.CursorScreen, screen);
    EXPECT_EQ(in.CursorMain, (Point{100, 450}));
    EXPECT_EQ(in.CursorMsg, (Point{100, 26}));
    engine.SetCurPosM(5, 6);
    session->Step();
    EXPECT_EQ(in.CursorMsg, (Point{5, 6}));
    EXPECT_EQ(in.CursorMain, (Point{5, 430}));
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(TickErrorTest, AnErrorInsideATickStopsTheTickButTheWindowStillCloses) {
    test::ScriptGame game({{1, "jump x in 2\n.jumps\n\"x\"\n.end\nend\n"}, {2, "x:\nend\n"}});
    HeadlessSession& session = game.Start("50 answer yes\n50 close");
    // The game already runs when the file goes, so only the load made by the jump fails.
    std::filesystem::remove(game.Dir() / "SCR.IFP");  // the jump's script load fails
    game.Tick();
    EXPECT_TRUE(session.Platform().ErrorReported());
    // With the tick off, later times run no script step, so CurStep stays where the error left it.
    EXPECT_FALSE(session.Platform().TickEnabled());
    int32_t step = game.State().sc.CurStep();
    session.RunUntil(40);
    EXPECT_EQ(game.State().sc.CurStep(), step);
    // The input scripted at 50 ms is still handled with the tick off: by 60 ms the engine has
    // closed and Save00.dat exists.
    session.RunUntil(60);
    EXPECT_TRUE(session.GetEngine().Closed());
    EXPECT_TRUE(std::filesystem::exists(game.Dir() / "Save00.dat"));
}

}  // namespace
}  // namespace kelvane
