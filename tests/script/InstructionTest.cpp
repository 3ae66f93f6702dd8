// The instructions that reach pictures, sound, messages, choices and system functions.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ScriptGame;

// "bg" sets layer 0's picture. "chara n picture position" sets layer n. "bg 250" also marks
// picture 250 as seen in the system block. In the second half, "chara 0" empties both character
// layers and "bg 0" empties layer 0.
TEST(InstructionTest, BackgroundAndCharacterLayers) {
    ScriptGame game({{1, R"(
        bg 250
        chara 1 30 1
        chara 2 31 3
        chara 5 99 1            ; no such layer: nothing
        wait 0
        chara 0
        bg 0
        wait 0
        end
    )"}});
    game.Start();
    game.Tick();
    EngineState& s = game.State();
    EXPECT_EQ(s.sc.LayerPic(0), 250);
    EXPECT_EQ(s.sc.LayerPic(1), 30);
    EXPECT_EQ(s.sc.LayerPos(1), 1);
    EXPECT_EQ(s.sc.LayerPic(2), 31);
    EXPECT_EQ(s.sc.LayerPos(2), 3);
    EXPECT_TRUE(s.sys.CgSeen(250));
    // "wait 0" left the task waiting for a key. Setting kTaskScript directly lets the next tick
    // resume the script.
    s.TaskCode = kTaskScript;
    game.Tick();
    EXPECT_EQ(s.sc.LayerPic(0), 0);
    EXPECT_EQ(s.sc.LayerPic(1), 0);
    EXPECT_EQ(s.sc.LayerPic(2), 0);
    EXPECT_EQ(s.sc.LayerPos(1), 1);  // positions stay recorded
}

// A duration of 0 becomes 500 for effect 1 but stays 0 for effect 43. Softness 0 becomes 4, and
// other values are held within 1 to 8 (-3 gives 1, 9 gives 8). Effects 0 and 47 start no
// transition.
TEST(InstructionTest, DisplayStartsTransitions) {
    struct Case {
        const char* source;
        int32_t task;
        int32_t duration, softness;
    };
    const Case cases[] = {
        {"disp 1 0", kTaskEffect01, 500, 0},      {"disp 1 250", kTaskEffect01, 250, 0},
        {"disp 43 0 0", kTaskEffect11, 0, 4},     {"disp 41 800 -3", kTaskEffect11, 800, 1},
        {"disp 46 100 9", kTaskEffect11, 100, 8}, {"disp 44 100 5", kTaskEffect11, 100, 5},
        {"disp 0 100", kTaskWaitKey, 0, 0},       {"disp 47 100", kTaskWaitKey, 0, 0},
    };
    for (const Case& c : cases) {
        ScriptGame game({{1, std::string(c.source) + "\nwait 0\nend\n"}});
        game.Start();
        game.Tick();  // at 3 ms
        EngineState& s = game.State();
        EXPECT_EQ(s.TaskCode, c.task) << c.source;
        if (c.task == kTaskWaitKey) continue;
        EXPECT_EQ(s.transition.Frame, 0);
        EXPECT_EQ(s.transition.StartTick, 3u);
        EXPECT_EQ(s.transition.Duration, c.duration) << c.source;
        // For example, "disp 1 250" starting at 3 ms gives an EndTick of 253.
        EXPECT_EQ(s.transition.EndTick, 3u + c.duration) << c.source;
        if (c.task == kTaskEffect11) {
            EXPECT_EQ(s.transition.Softness, c.softness) << c.source;
            // The rule picture is the effect number itself. The atoi of the text after "disp "
            // gives 41 for "disp 41 800 -3".
            EXPECT_EQ(s.transition.RulePicture, std::atoi(c.source + 5));
        }
    }
}

// The "se" step leaves the recorded music number alone. Only "bgm" writes it, and "bgm 0" records
// 0.
TEST(InstructionTest, MusicAndSoundCommandsRecordTheMusicNumber) {
    ScriptGame game({{1, "bgm 12 1\nse 1 3 1\nwait 0\nbgm 0\nwait 0\nend\n"}});
    game.Start();
    game.Tick();
    EXPECT_EQ(game.State().sc.BgmNo(), 12);
    game.State().TaskCode = kTaskScript;
    game.Tick();
    EXPECT_EQ(game.State().sc.BgmNo(), 0);
}

// Kidoku(script, message) marks a message as read. Message 0 of script 1 is marked beforehand, so
// read-skip passes it with no voice. Read-skip ends at message 1, which plays its voice and
// becomes marked.
TEST(InstructionTest, AMessageMarksItselfReadAndReadSkipStopsAtTheFirstUnreadOne) {
    ScriptGame game({{1, R"(
        msg "one" voice "v01"
        msg "two" voice "v02"
        msg "three"
        end
    )"}});
    game.Start();
    EngineState& s = game.State();
    Engine& engine = game.Session().GetEngine();
    s.sys.SetKidoku(1, 0);  // "one" was read before, "two" was not
    s.msg.ReadSkipMode = true;

    game.Tick();
    EXPECT_EQ(s.TaskCode, kTaskDispMessage);
    EXPECT_EQ(s.msg.CurTextIdx, 0);
    EXPECT_EQ(s.msg.CurVoiceIdx, 0);
    EXPECT_FALSE(s.msg.CurIsChoice);
    EXPECT_TRUE(s.msg.SkipNow);
    EXPECT_TRUE(s.msg.ReadSkipMode);
    EXPECT_TRUE(s.msg.MsgShown);
    EXPECT_TRUE(engine.Sound().LastVoicePath().empty());  // skipped: no voice

    s.TaskCode = kTaskScript;
    game.Tick();
    EXPECT_FALSE(s.msg.SkipNow);
    EXPECT_FALSE(s.msg.ReadSkipMode);
    // The voice name from the step becomes a path under VOICE with ".ogg" appended: "v02" becomes
    // VOICE\v02.ogg.
    EXPECT_EQ(engine.Sound().LastVoicePath(), u"VOICE\\v02.ogg");
    EXPECT_TRUE(s.sys.Kidoku(1, 1));

    s.TaskCode = kTaskScript;
    game.Tick();
    // A message without a voice has CurVoiceIdx -1 and starts no sound, so the last path is
    // unchanged.
    EXPECT_EQ(s.msg.CurVoiceIdx, -1);
    EXPECT_EQ(engine.Sound().LastVoicePath(), u"VOICE\\v02.ogg");  // no voice, nothing played
}

// The first tick runs the jump into script 15, and the second shows its message. The read marks
// for the first 16 scripts, script 15's included, stay all zero.
TEST(InstructionTest, MessagesOfScript15AndUpAreNotMarked) {
    ScriptGame game(
        {{1, "jump s in 15\n.jumps\n\"s\"\n.end\nend\n"}, {15, "s:\nmsg \"x\"\nend\n"}});
    game.Start();
    game.Tick();
    game.Tick();
    EXPECT_EQ(game.State().TaskCode, kTaskDispMessage);
    const auto& bytes = game.State().sys.Bytes();
    auto marks = bytes.begin() + SysBlock::kKidokuOffset;
    EXPECT_TRUE(std::all_of(marks, marks + 16 * SysBlock::kKidokuBytesPerScript,
                            [](uint8_t b) { return b == 0; }));
}

// A choice clears SkipNow, SkipMode, ReadSkipMode and AutoMode. It is not marked read.
TEST(InstructionTest, AChoiceEndsEverySkipAndAutoMode) {
    ScriptGame game({{1, "select \"a\" \"b\"\nend\n"}});
    game.Start();
    EngineState& s = game.State();
    s.msg.SkipMode = s.msg.ReadSkipMode = s.msg.AutoMode = true;
    game.Tick();
    EXPECT_EQ(s.TaskCode, kTaskWaitSelect);
    EXPECT_TRUE(s.msg.CurIsChoice);
    EXPECT_FALSE(s.msg.SkipNow || s.msg.SkipMode || s.msg.ReadSkipMode || s.msg.AutoMode);
    EXPECT_FALSE(s.sys.Kidoku(1, 0));
}

// "system float 1" has no effect while ItemMsgFloat is false. The unknown function 999 is passed
// over, and the tick still reaches "wait 0".
TEST(InstructionTest, SystemFunctions) {
    ScriptGame game({{1, R"(
        system cursor 1
        system flag121 5
        system popup 1
        system float 1          ; floating mode is off: nothing
        system 999 1
        wait 0
        system cursor 0
        system popup 0
        wait 0
        end
    )"}});
    game.Start();
    game.Tick();
    EngineState& s = game.State();
    EXPECT_TRUE(s.sc.CursorShown());
    EXPECT_TRUE(s.sc.ScFlag121());
    EXPECT_TRUE(s.sc.PopupEnabled());
    EXPECT_FALSE(s.ItemMsgFloat);
    s.TaskCode = kTaskScript;
    game.Tick();
    EXPECT_FALSE(s.sc.CursorShown());
    EXPECT_FALSE(s.sc.PopupEnabled());
}

// The float function acts only while ItemMsgFloat is set. When not floating, the window keeps
// whatever state it was given by hand: shown after float 0, hidden after float 1.
TEST(InstructionTest, TheFloatFunctionShowsAndHidesTheFloatingWindowOnlyWhileFloating) {
    for (bool floating : {false, true}) {
        ScriptGame game({{1, "system float 0\nwait 0\nsystem float 1\nwait 0\nend\n"}});
        game.Start();
        Windows& windows = game.Session().GetEngine().GetPlatform().GetWindows();
        game.State().ItemMsgFloat = floating;
        windows.ShowFloat(true);
        game.Tick();
        EXPECT_EQ(windows.FloatShown(), !floating) << floating;
        windows.ShowFloat(false);
        game.State().TaskCode = kTaskScript;
        game.Tick();
        EXPECT_EQ(windows.FloatShown(), floating) << floating;
    }
}

// The random function writes into sc[1]. A negative range leaves 99 in place, range 0 writes 0,
// and range 6 draws from 0 to 5.
TEST(InstructionTest, RandomNumbersCoverTheirRangeAndNothingElse) {
    ScriptGame game({{1, R"(
        sc[1] = 99
        system random -1        ; negative: nothing
        sc[2] = sc[1]
        system random 0
        sc[3] = sc[1]
        system random 6
        wait 0
        end
    )"}});
    game.Start();
    EngineState& s = game.State();
    game.Tick();
    EXPECT_EQ(s.sc.ScVar(2), 99);
    EXPECT_EQ(s.sc.ScVar(3), 0);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        // Each tick resumes after CurStep. Setting it to 4 makes the next tick run step 5, "system
        // random 6", then stop on "wait 0".
        s.sc.SetCurStep(4);  // the random step again
        s.TaskCode = kTaskScript;
        game.Tick();
        int v = s.sc.ScVar(1);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
}

// MakeSession always seeds the engine with 1, so two fresh games draw the same pair of numbers.
TEST(InstructionTest, TheSameSeedGivesTheSameNumbers) {
    auto draw = [] {
        ScriptGame game(
            {{1, "system random 1000\nsc[2] = sc[1]\nsystem random 1000\nwait 0\nend\n"}});
        game.Start();
        game.Tick();
        return std::pair(game.State().sc.ScVar(2), game.State().sc.ScVar(1));
    };
    EXPECT_EQ(draw(), draw());
}

}  // namespace
}  // namespace kelvane
