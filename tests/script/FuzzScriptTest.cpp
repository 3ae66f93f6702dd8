// Random step tables run for many ticks: whatever the steps say, the engine stays inside its
// tables and every tick returns.

#include <gtest/gtest.h>

#include <random>

#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ArchiveBuilder;
using test::ScriptImage;
using test::TempDir;

constexpr uint8_t kCodes[] = {OpBg,    OpChara,  OpDisp,   OpBgm,    OpSe,   OpJump, OpCall,
                              OpLabel, OpReturn, OpLet,    OpAdd,    OpSub,  OpMul,  OpDiv,
                              OpMod,   OpMsg,    OpSelect, OpIfEq,   OpIfNe, OpIfLt, OpIfGt,
                              OpElse,  OpEndIf,  OpWait,   OpSystem, OpEnd,  0x00,   0x99};

ScriptImage RandomScript(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Operands mostly small, so that labels, keys, variables and lists are hit; some wild.
    auto arg = [&]() -> int16_t {
        return static_cast<int16_t>(pick(0, 9) == 0 ? pick(-32768, 32767) : pick(-3, 12));
    };
    ScriptImage image;
    int steps = pick(1, 60);
    for (int i = 0; i < steps; ++i) {
        TScriptStep s;
        s.Code = kCodes[pick(0, std::size(kCodes) - 1)];
        s.Flag = static_cast<uint8_t>(pick(0, 3) == 0 ? pick(0, 255) : 0);
        s.Arg1 = arg();
        s.Arg2 = arg();
        s.Arg3 = arg();
        if (s.Code == OpSystem && pick(0, 1))
            s.Arg1 =
                static_cast<int16_t>(std::array<int, 6>{101, 111, 121, 131, 141, 777}[pick(0, 5)]);
        if (s.Code == OpWait && s.Arg1 > 0) s.Arg1 = static_cast<int16_t>(pick(1, 20));
        if (s.Code == OpDisp) s.Arg2 = static_cast<int16_t>(pick(-5, 30));
        image.steps.push_back(s);
    }
    if (pick(0, 9) != 0) image.steps.push_back({OpEnd});
    image.blocks[0] = "a\r\nb\r\nc";
    image.blocks[1] = "b\r\nc\r\nz";
    image.blocks[2] = "v1\r\nv2";
    image.blocks[3] = "t1\r\n【名】t2/t3";
    return image;
}

// Every script item is padded to the same size, so that each round can replace SCR.IFP under
// the running engine and load it through the directory read at start.
constexpr size_t kItemSize = 4096;

std::vector<uint8_t> PaddedImage(const ScriptImage& image) {
    std::vector<uint8_t> bytes = image.Bytes();
    bytes.resize(kItemSize, 0);
    return bytes;
}

TEST(FuzzScriptTest, RandomStepTablesNeverLeaveTheTables) {
    TempDir dir;
    std::mt19937 rng(20261212);
    auto write_scripts = [&] {
        ArchiveBuilder archive;
        for (int n = 1; n <= 3; ++n) archive.Add(n, kKindScript, PaddedImage(RandomScript(rng)));
        archive.Write(dir / "SCR.IFP");
    };
    write_scripts();
    ArchiveBuilder().Write(dir / "GRP.IFP");
    std::string input;
    for (int t = 0; t < 200000; t += 97) {
        input += std::to_string(t) + (t % 3 ? " key Return down\n" : " key Return up\n");
        input += std::to_string(t + 5) + (t % 2 ? " click 5 5\n" : " key Control down\n");
    }
    auto session = test::MakeSession(dir.Path(), test::Input(input));
    ASSERT_TRUE(session->Start());
    Engine& engine = session->GetEngine();
    EngineState& s = engine.State();
    for (int round = 0; round < 700; ++round) {
        write_scripts();
        s.sc.SetReturnDepth(0);
        s.sc.SetCurStep(-1);
        s.PlayMode = round % 2 == 0;
        s.TaskCode = kTaskScript;
        engine.ReadScript(1 + round % 3);
        for (int tick = 0; tick < 40; ++tick) {
            session->Step();
            // A script caught in a loop without yielding repeats the same work every tick.
            if (engine.GetInterpreter().RanOutOfBudget()) break;
            // Tasks not run by the script yet hand back at once, so the script keeps running.
            if (s.TaskCode != kTaskScript && s.TaskCode != kTaskWait &&
                s.TaskCode != kTaskWaitKey) {
                s.TaskCode = kTaskScript;
            }
        }
        ASSERT_FALSE(session->Platform().ErrorReported()) << "round " << round;
    }
}

}  // namespace
}  // namespace kelvane
