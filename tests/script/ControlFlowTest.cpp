// Jumps, calls, returns, if/else blocks, the end of a script and the scene replay list.

#include <gtest/gtest.h>

#include "script/SceneList.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ScriptGame;

// The jump yields on its label: CurStep ends on "there" (step 2), and sc[2] = 1 only runs in the
// next tick. The jump into script 2 likewise stops on "far:" at step 1.
TEST(ControlFlowTest, JumpsYieldAndLandAfterTheirLabel) {
    ScriptGame game({{1, R"(
        jump there
        sc[1] = 1
    there:
        sc[2] = 1
        jump far in 2
        end
    )"},
                     {2, R"(
        sc[3] = 1
    far:
        sc[4] = 1
        wait 0
        end
    )"}});
    game.Start();
    game.Tick();
    EngineState& s = game.State();
    EXPECT_EQ(s.sc.CurStep(), 2);  // on the label; nothing else ran this tick
    EXPECT_EQ(s.sc.ScVar(2), 0);
    // The second tick resumes after the label. It runs sc[2] = 1, then "jump far in 2", which
    // loads script 2 and again stops on its label.
    game.Tick();
    EXPECT_EQ(s.sc.ScVar(2), 1);
    EXPECT_EQ(s.sc.CurScript(), 2);
    EXPECT_EQ(s.sc.CurStep(), 1);
    game.Tick();
    // Neither step placed before a jump target ran: sc[1] is skipped in script 1 and sc[3] in
    // script 2. Only sc[4], after "far:", was set.
    EXPECT_EQ(s.sc.ScVar(1) + s.sc.ScVar(3), 0);
    EXPECT_EQ(s.sc.ScVar(4), 1);
}

// The two label names differ only in their last byte. The jump must land on the one whose bytes
// equal its own. Landing on the first would run sc[1] = 1.
TEST(ControlFlowTest, LabelsDifferingOnlyInASingleByteOutsideIconvsTableStayApart) {
    ScriptGame game({{1, R"(
        jump x"41fe"
    label x"41fd"
        sc[1] = 1
    label x"41fe"
        sc[2] = 1
        end
    )"}});
    game.Start();
    game.Tick();
    game.Tick();
    EXPECT_EQ(game.State().sc.ScVar(1), 0);
    EXPECT_EQ(game.State().sc.ScVar(2), 1);
}

// A failed jump leaves CurStep at -1. The next tick resumes after it at step 0, so the increment
// runs a second time.
TEST(ControlFlowTest, AJumpToAMissingLabelRestartsTheScript) {
    ScriptGame game({{1, R"(
        sc[1] = sc[1] + 1
        jump #5                 ; no such jump-list item: an empty name
        end
    )"}});
    game.Start();
    game.Tick();
    EXPECT_EQ(game.State().sc.CurStep(), -1);
    game.Tick();
    EXPECT_EQ(game.State().sc.ScVar(1), 2);
}

// A return puts CurStep back on the call's own step. The following tick therefore resumes one step
// later. Script 2 is loaded again because the call left it for script 3.
TEST(ControlFlowTest, ACallAtStep40OfScript2ReturnsToStep41AfterReloadingIt) {
    // The filler places the call at step 40. "jump start" is step 0, the 38 filler lines are steps
    // 1 to 38, the label is 39 and the call is 40.
    std::string script2 = "jump start\n";
    for (int i = 1; i < 39; ++i) script2 += "sc[100] = 1\n";
    script2 += "start:\n";         // step 39
    script2 += "call sub in 3\n";  // step 40
    script2 += "sc[1] = 41\nwait 0\nend\n";
    ScriptGame game({{1, "jump #0 in 2\n.jumps\n\"start\"\n.end\nend\n"},
                     {2, script2},
                     {3, "sub:\nsc[2] = 3\nreturn\nend\n"}});
    game.Start();
    EngineState& s = game.State();
    game.Tick();  // into script 2, onto its label
    game.Tick();  // the call
    EXPECT_EQ(s.sc.CurScript(), 3);
    EXPECT_EQ(s.sc.ReturnDepth(), 1);
    EXPECT_EQ(s.sc.ReturnTbl(1).script, 2);
    // Return entries are numbered from 1. Each records the script and the calling step itself, not
    // the step after it.
    EXPECT_EQ(s.sc.ReturnTbl(1).step, 40);
    game.Tick();  // sub: sets sc[2], returns
    EXPECT_EQ(s.sc.ScVar(2), 3);
    EXPECT_EQ(s.sc.CurScript(), 2);
    // The next tick resumes after step 40. It runs step 41 and stops on "wait 0" at step 42.
    EXPECT_EQ(s.sc.CurStep(), 40);
    EXPECT_EQ(s.sc.ReturnDepth(), 0);
    game.Tick();
    EXPECT_EQ(s.sc.ScVar(1), 41);
    EXPECT_EQ(s.sc.CurStep(), 42);
}

// With a return depth of 0 there is nowhere to go back to. The return neither yields nor jumps,
// and the same tick runs on to "wait 0", which leaves kTaskWaitKey.
TEST(ControlFlowTest, AReturnWithAnEmptyTableRunsOnInTheSameTick) {
    ScriptGame game({{1, "return\nsc[1] = 1\nwait 0\nend\n"}});
    game.Start();
    game.Tick();
    EXPECT_EQ(game.State().sc.ScVar(1), 1);
    EXPECT_EQ(game.State().TaskCode, kTaskWaitKey);
}

// The label is step 0, the increment step 1, the call step 2 and end step 3. Each call pushes step
// 2 until 16 entries are held. The 17th call is refused and falls through to end.
TEST(ControlFlowTest, CallsBeyondTheReturnTableAreRefused) {
    ScriptGame game({{1, R"(
    again:
        sc[1] = sc[1] + 1
        call again
        end
    )"}});
    game.Start();
    EngineState& s = game.State();
    // In PlayMode, end restarts the script, so after a refused call the loop keeps calling and
    // incrementing.
    s.PlayMode = true;
    for (int i = 0; i < 40; ++i) game.Tick();
    EXPECT_EQ(s.sc.ReturnDepth(), 16);
    // All 16 entries hold step 2, the recursive call.
    for (int d = 1; d <= 16; ++d) EXPECT_EQ(s.sc.ReturnTbl(d).step, 2) << d;
    // The refused call went on after itself: to the end step, back to the start.
    EXPECT_GT(s.sc.ScVar(1), 17);
    EXPECT_EQ(s.sc.Bytes()[ScBlock::kReturnDepthOffset + 2], 0);  // nothing past the table
}

// All branches resolve in one tick. The outer condition is true. The first inner if takes its true
// branch and the second its else. The last if is false and has no else, so only sc[4] is skipped
// and sc[5] still runs.
TEST(ControlFlowTest, IfElseBlocksWithNestedKeys) {
    ScriptGame game({{1, R"(
        if 5 == 5 key 3 {
            sc[1] = 1
            if -1 < 0 {
                sc[2] = 1
            } else {
                sc[2] = 2
            }
            if -1 > 0 {
                sc[3] = 1
            } else {
                sc[3] = 2
            }
        } else {
            sc[1] = 2
        }
        if 1 != 1 {
            sc[4] = 1
        }
        sc[5] = 1
        wait 0
        end
    )"}});
    game.Start();
    game.Tick();
    EngineState& s = game.State();
    EXPECT_EQ(s.sc.ScVar(1), 1);
    EXPECT_EQ(s.sc.ScVar(2), 1);
    EXPECT_EQ(s.sc.ScVar(3), 2);
    EXPECT_EQ(s.sc.ScVar(4), 0);
    EXPECT_EQ(s.sc.ScVar(5), 1);
}

// The script restarts at step 0 forever without yielding. The tick must end by running out of its
// budget, and it leaves the task on kTaskScript.
TEST(ControlFlowTest, AMissingMarkerRestartsAtStep0AndTheTickStillEnds) {
    ScriptGame game({{1, R"(
        sc[1] = 1
        ifeq 9 0 1              ; false, and key 9 has no marker: back to step 0
        end
    )"}});
    game.Start();
    game.Tick();
    EXPECT_TRUE(game.Session().GetEngine().GetInterpreter().RanOutOfBudget());
    EXPECT_EQ(game.State().TaskCode, kTaskScript);
    EXPECT_EQ(game.State().sc.ScVar(1), 1);
    // A tick after a budget run-out still returns and resumes the loop.
    game.Tick();  // and the next tick goes on
}

// The tick's work bound counts pictures really decoded: instructions that load nothing are
// cheap steps, while a run of real loads ends the tick.
TEST(ControlFlowTest, TheTickBudgetChargesOnlyPicturesActuallyDecoded) {
    // Each case repeats one step 300 times and then sets sc[1]. runs_out says whether those steps
    // should exhaust the tick's budget before sc[1] = 1 is reached.
    struct Case {
        const char* what;
        std::string step;
        bool runs_out;
    };
    const Case cases[] = {
        {"background 0", "bg 0", false},
        {"invalid character layer", "chara 5 100 1", false},
        {"character picture 0", "chara 1 0 2", false},
        {"show without a transition", "disp 0 0 0", false},
        {"missing picture", "bg 7", false},
        {"picture decoded", "bg 100", true},
    };
    for (const Case& c : cases) {
        std::string source;
        for (int i = 0; i < 300; ++i) source += c.step + "\n";
        source += "sc[1] = 1\nwait 0\nend\n";
        // The graphics archive holds only picture 100, a 4×4 PNG with no mask. "bg 7" therefore
        // finds nothing, and only "bg 100" decodes a real picture.
        ScriptGame game({{1, source}}, {{100, {test::SolidPng(4, 4, {1, 2, 3}), {}}}});
        game.Start();
        game.Tick();
        EXPECT_EQ(game.Session().GetEngine().GetInterpreter().RanOutOfBudget(), c.runs_out)
            << c.what;
        // When the budget runs out, the trailing sc[1] = 1 does not run in that tick.
        EXPECT_EQ(game.State().sc.ScVar(1), c.runs_out ? 0 : 1) << c.what;
    }
}

// Full-screen pictures: the tick's bound counts their pixels, so a loop of picture loads
// decodes a handful of them in its first tick and about one per tick after that, while a
// well-formed scene change (a background, two characters with masks, a show) fits in one.
TEST(ControlFlowTest, TheTickBudgetCountsThePixelsOfFullScreenPictures) {
    // Every picture and mask is 800×600. Dividing the change in decoded pixels by kScreen gives a
    // count of full-screen pictures, rounded down.
    const std::vector<uint8_t> picture = test::SolidPng(800, 600, {1, 2, 3});
    const std::vector<uint8_t> mask = test::SolidPng(800, 600, {9, 9, 9});
    const std::map<int, test::PictureEntry> pictures = {
        {100, {picture, {}}}, {150, {picture, mask}}, {151, {picture, mask}}};
    constexpr int64_t kScreen = 800 * 600;

    // The "ifeq 9 0 1" step sends the script back to step 0 every time. The loop never yields, and
    // each tick is cut off by the budget.
    ScriptGame loop({{1, "bg 100\nchara 1 150 1\nifeq 9 0 1\nend\n"}}, pictures);
    loop.Start();
    const Layers& layers = loop.Session().GetEngine().GetLayers();
    for (int tick = 0; tick < 4; ++tick) {
        int64_t before = layers.DecodedPixels();
        loop.Tick();
        EXPECT_TRUE(loop.Session().GetEngine().GetInterpreter().RanOutOfBudget()) << tick;
        // Integer division: a tick that decoded 1,440,000 pixels counts as 3 full-screen pictures.
        int64_t decoded = (layers.DecodedPixels() - before) / kScreen;
        EXPECT_GE(decoded, 1) << tick;
        EXPECT_LE(decoded, tick == 0 ? 9 : 3) << tick;
    }

    // "disp 0 0 0" shows without a transition. The whole scene, including both masked characters,
    // must finish with the budget left over, so sc[1] is set in the same tick.
    ScriptGame scene({{1, "bg 100\nchara 1 150 1\nchara 2 151 3\ndisp 0 0 0\nsc[1] = 1\n"
                          "wait 0\nend\n"}},
                     pictures);
    scene.Start();
    scene.Tick();
    EXPECT_FALSE(scene.Session().GetEngine().GetInterpreter().RanOutOfBudget());
    EXPECT_EQ(scene.State().sc.ScVar(1), 1);
}

// The end of a script in PlayMode leaves CurStep at -1. The next tick starts again from step 0 and
// increments sc[1] to 2.
TEST(ControlFlowTest, TheEndOfAScriptRestartsItInPlay) {
    ScriptGame game({{1, "sc[1] = sc[1] + 1\nend\n"}});
    game.Start();
    game.State().PlayMode = true;
    game.Tick();
    EXPECT_EQ(game.State().sc.CurStep(), -1);
    game.Tick();
    EXPECT_EQ(game.State().sc.ScVar(1), 2);
}

// ReplayReturnStep keeps the step of the title instruction (1). When the last scene ends, script 1
// is loaded again with CurStep 1 and the scene album task.
TEST(ControlFlowTest, AReplayWalksItsScenesAndReturnsToTheSceneAlbum) {
    ScriptGame game({{1, "sc[9] = 1\nsystem title\nsc[8] = 1\nend\n"},
                     {101, "sc[1] = sc[1] + 1\nend\n"},
                     {102, "sc[2] = sc[2] + 1\nend\n"},
                     {103, "sc[3] = sc[3] + 1\nend\n"}});
    game.Start();
    game.Tick();  // the title instruction
    EngineState& s = game.State();
    EXPECT_EQ(s.TaskCode, kTaskDispTitleMenu);
    EXPECT_EQ(s.ReplayReturnStep, 1);
    EXPECT_FALSE(s.PlayMode);

    // The scene album starts a replay of 102, 101, 103.
    for (int key : {102, 101, 103}) AddSceneTbl(s, key);
    s.SceneTblPos = 1;
    game.Session().GetEngine().ClearReturnTbl();
    game.Session().GetEngine().ReadScript(102);
    s.sc.SetCurStep(-1);
    s.TaskCode = kTaskScript;

    game.Tick();
    EXPECT_EQ(s.sc.CurScript(), 101);
    game.Tick();
    EXPECT_EQ(s.sc.CurScript(), 103);
    game.Tick();
    EXPECT_EQ(s.sc.CurScript(), 1);
    EXPECT_EQ(s.sc.CurStep(), 1);
    EXPECT_EQ(s.TaskCode, kTaskDispScAlbumMenu);
    EXPECT_EQ(s.sc.BgmNo(), 9);
    // After the replay, key 103 is no longer found in the scene table. Each scene ran exactly
    // once, so the three counters sum to 3.
    EXPECT_EQ(GetSceneTbl(s, 103), -1);
    EXPECT_EQ(s.sc.ScVar(1) + s.sc.ScVar(2) + s.sc.ScVar(3), 3);
}

// AddSceneTbl returns the 1-based position of a new key, -1 for a key already present and 0 when
// the table is full. Key 7 takes position 1, and keys 100 to 178 take positions 2 to 80.
TEST(SceneListTest, PositionsAndRefusals) {
    EngineState s;
    EXPECT_EQ(AddSceneTbl(s, 7), 1);
    EXPECT_EQ(AddSceneTbl(s, 7), -1);
    EXPECT_EQ(AddSceneTbl(s, 0), -1);  // a key of 0 matches the first free position
    EXPECT_EQ(GetSceneTbl(s, 7), 1);
    EXPECT_EQ(GetSceneTbl(s, 0), 2);
    for (int key = 100; key < 179; ++key) EXPECT_GT(AddSceneTbl(s, key), 0);
    EXPECT_EQ(AddSceneTbl(s, 500), 0);  // the 81st distinct key
    EXPECT_EQ(GetSceneTbl(s, 178), 80);
}

}  // namespace
}  // namespace kelvane
