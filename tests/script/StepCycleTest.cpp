// The step cycle: operand resolution, assignment destinations, arithmetic and yielding.

#include <gtest/gtest.h>

#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ScriptGame;

// Operands resolve inside out. sys[sc[5]] reads sc[5] = 7, then SysVar 7 = 42. The sum gives 7 +
// 42 = 49. sys[5] was never written and reads 0.
TEST(StepCycleTest, OperandsResolveThroughScenarioThenSystemVariables) {
    ScriptGame game({{1, R"(
        sc[5] = 7
        sys[7] = 42
        sc[2] = sys[sc[5]]      ; SysVar[ScVar[5]]
        sc[3] = sys[5]
        sc[4] = sc[5] + sys[7]
        wait 0
        end
    )"}});
    game.Start();
    game.Tick();
    EngineState& s = game.State();
    EXPECT_EQ(s.sc.ScVar(2), 42);
    EXPECT_EQ(s.sc.ScVar(3), 0);
    EXPECT_EQ(s.sc.ScVar(4), 49);
    EXPECT_EQ(s.TaskCode, kTaskWaitKey);
}

// The destination index is taken from the unresolved first operand. Flag bits choose scenario
// variables, system variables, both or neither. "add sys[sc[11]] 1 2" stores 1 + 2 = 3 in ScVar 11
// and SysVar 11.
TEST(StepCycleTest, TheRawFirstOperandIsTheDestinationAndItsFlagsChooseTheVariables) {
    ScriptGame game({{1, R"(
        sc[9] = 300             ; would be the resolved first operand below
        let sc[9] 5             ; writes ScVar[9], not ScVar[300]
        let sys[9] 6
        let sys[sc[10]] -7      ; both bits: ScVar[10] and SysVar[10]
        add sys[sc[11]] 1 2
        step 0x50 flag=0x00 12 99   ; no destination bit: nothing is written
        wait 0
        end
    )"}});
    game.Start();
    game.Tick();
    EngineState& s = game.State();
    EXPECT_EQ(s.sc.ScVar(9), 5);
    EXPECT_EQ(s.sc.ScVar(300), 0);
    EXPECT_EQ(s.sys.SysVar(9), 6);
    EXPECT_EQ(s.sc.ScVar(10), -7);
    EXPECT_EQ(s.sys.SysVar(10), -7);
    EXPECT_EQ(s.sc.ScVar(11), 3);
    EXPECT_EQ(s.sys.SysVar(11), 3);
    EXPECT_EQ(s.sc.ScVar(12), 0);
    EXPECT_EQ(s.sys.SysVar(12), 0);
}

// Results wrap to 16 bits. 300 × 300 = 90000, and 90000 − 65536 gives 24464. Division truncates
// toward zero, and the remainder takes the dividend's sign. -32768 / -1 wraps back to -32768 with
// remainder 0. A zero divisor yields 0 for both operations.
TEST(StepCycleTest, ArithmeticIsSigned16Bit) {
    struct Case {
        const char* op;
        int a, b, result;
    };
    const Case cases[] = {
        {"+", 32767, 1, -32768}, {"-", -32768, 1, 32767}, {"*", 300, 300, 24464},
        {"*", -2, 3, -6},        {"/", 7, -2, -3},        {"%", 7, -2, 1},
        {"/", -7, 2, -3},        {"%", -7, 2, -1},        {"/", -32768, -1, -32768},
        {"%", -32768, -1, 0},    {"/", 5, 0, 0},          {"%", 5, 0, 0},
    };
    std::string source;
    for (size_t i = 0; i < std::size(cases); ++i) {
        source += "sc[" + std::to_string(i + 1) + "] = " + std::to_string(cases[i].a) + " " +
                  cases[i].op + " " + std::to_string(cases[i].b) + "\n";
    }
    ScriptGame game({{1, source + "wait 0\nend\n"}});
    game.Start();
    game.Tick();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(game.State().sc.ScVar(static_cast<int>(i + 1)), cases[i].result)
            << cases[i].a << " " << cases[i].op << " " << cases[i].b;
    }
}

// The ten increments and the message all run in the first tick. CurStep 10 is the message step,
// where the script stopped.
TEST(StepCycleTest, TenArithmeticStepsAndAMessageRunInOneTick) {
    std::string source;
    for (int i = 0; i < 10; ++i) source += "sc[1] = sc[1] + 1\n";
    ScriptGame game({{1, source + "msg \"hello\"\nend\n"}});
    game.Start();
    game.Tick();
    EXPECT_EQ(game.State().sc.ScVar(1), 10);
    EXPECT_EQ(game.State().sc.CurStep(), 10);
    EXPECT_EQ(game.State().TaskCode, kTaskDispMessage);
}

// Out-of-range indexes read as 0, and writes to them are discarded without stopping the step
// cycle. The tick still reaches sc[3] = 1, and SysVar 1 is untouched.
TEST(StepCycleTest, OutOfRangeIndexesReadZeroAndDropWrites) {
    ScriptGame game({{1, R"(
        sc[600] = 5
        sys[0] = 5
        sys[-1] = 5
        sc[1] = sc[-3]
        sc[2] = sys[513]
        sc[3] = 1
        wait 0
        end
    )"}});
    game.Start();
    game.Tick();
    EngineState& s = game.State();
    EXPECT_EQ(s.sc.ScVar(1), 0);
    EXPECT_EQ(s.sc.ScVar(2), 0);
    EXPECT_EQ(s.sc.ScVar(3), 1);
    EXPECT_EQ(s.sys.SysVar(1), 0);
}

// A negative wait does not yield. "wait 30" at 3 ms sets WaitUntil to 33. "wait 0" waits for a
// key, and the key press scheduled at 100 ms has resumed the script by 110 ms.
TEST(StepCycleTest, WaitTimes) {
    ScriptGame game({{1, R"(
        wait -5
        sc[1] = 1               ; runs in the same tick
        wait 30
        sc[2] = 1
        wait 0
        sc[3] = 1
        wait 0
        end
    )"}});
    HeadlessSession& session = game.Start("100 key Return down");
    game.Tick();  // at 3 ms
    EngineState& s = game.State();
    EXPECT_EQ(s.sc.ScVar(1), 1);
    EXPECT_EQ(s.TaskCode, kTaskWait);
    EXPECT_EQ(s.WaitUntil, 3 + 30);
    session.RunUntil(34);  // the tick at 33 ms ends the wait
    EXPECT_EQ(s.TaskCode, kTaskScript);
    game.Tick();
    EXPECT_EQ(s.sc.ScVar(2), 1);
    EXPECT_EQ(s.TaskCode, kTaskWaitKey);
    session.RunUntil(100);
    EXPECT_EQ(s.sc.ScVar(3), 0);  // no key yet
    session.RunUntil(110);
    EXPECT_EQ(s.sc.ScVar(3), 1);
}

}  // namespace
}  // namespace kelvane
