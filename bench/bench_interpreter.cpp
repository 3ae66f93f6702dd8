// The interpreter's cost per executed step: one tick runs a long arithmetic loop body of
// 65,000 additions, then jumps back to the label at step 0 (the jump yields the tick).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "archive/IfpFormat.h"
#include "archive/ScriptFormat.h"
#include "engine/LittleEndian.h"
#include "platform/headless/HeadlessSession.h"

namespace kelvane {
namespace {

// All body steps are identical, and this count also drives the items-processed figure.
constexpr int kBodySteps = 65000;

// Appends v as four little-endian bytes.
void Append32(std::vector<uint8_t>& out, int32_t v) {
    uint8_t b[4];
    StoreLe32(b, static_cast<uint32_t>(v));
    out.insert(out.end(), b, b + 4);
}

// Each step is 8 bytes: the code, the flag, then three 16-bit little-endian arguments. The
// initialiser zeroes the argument bytes before they are stored.
void AppendStep(std::vector<uint8_t>& out, uint8_t code, uint8_t flag, int16_t a1, int16_t a2,
                int16_t a3) {
    uint8_t b[8] = {code, flag};
    StoreLe16(b + 2, static_cast<uint16_t>(a1));
    StoreLe16(b + 4, static_cast<uint16_t>(a2));
    StoreLe16(b + 6, static_cast<uint16_t>(a3));
    out.insert(out.end(), b, b + 8);
}

// label "top"; sc[1] = sc[1] + 1 (65,000 times); jump top; end
std::vector<uint8_t> LoopScript() {
    std::vector<uint8_t> code;
    AppendStep(code, OpLabel, 0, 0, 0, 0);
    for (int i = 0; i < kBodySteps; ++i) AppendStep(code, OpAdd, kArg1Var | kArg2Var, 1, 1, 1);
    AppendStep(code, OpJump, 0, 0, 0, 0);
    AppendStep(code, OpEnd, 0, 0, 0, 0);
    // Script layout: a zeroed header, the 32-bit code length, the code, then four text blocks. The
    // code holds 65,003 steps, that is 520,024 bytes.
    std::vector<uint8_t> image(kScriptHeaderSize, 0);
    Append32(image, static_cast<int32_t>(code.size()));
    image.insert(image.end(), code.begin(), code.end());
    // Each block is written as a 32-bit length followed by its bytes with no terminator, so an
    // empty block is just a zero length.
    for (const char* block : {"top", "top", "", ""}) {
        std::string text(block);
        Append32(image, static_cast<int32_t>(text.size()));
        image.insert(image.end(), text.begin(), text.end());
    }
    return image;
}

// With a negative index the directory stays all zero and the archive holds no entries. Otherwise
// the item is placed straight after the directory area, which is why its offset is kIfpDataStart.
void WriteArchive(const std::filesystem::path& path, int index, const std::vector<uint8_t>& item) {
    IfpDirectory dir{};
    if (index >= 0)
        dir[index] = {kKindScript, 0, kIfpDataStart, static_cast<int32_t>(item.size()), 0};
    std::vector<uint8_t> bytes(kIfpDataStart, 0);
    WriteIfpDirectory(dir, bytes.data() + kIfpHeaderSize);
    bytes.insert(bytes.end(), item.begin(), item.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void BM_InterpreterSteps(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "kelvane-bench-interpreter";
    std::filesystem::create_directories(dir);
    // Puts the loop script at entry 1 and leaves the picture archive empty.
    WriteArchive(dir / "SCR.IFP", 1, LoopScript());
    WriteArchive(dir / "GRP.IFP", -1, {});

    HeadlessSession::Settings settings;
    settings.engine.game_dir = dir;
    settings.engine.seed = 1;
    HeadlessSession session(std::move(settings));
    if (!session.Start()) {
        state.SkipWithError("start-up failed");
        return;
    }
    session.Step();  // TaskInit
    session.Step();  // the first pass reaches the jump
    // Each Step is one tick; since the jump yields, every timed tick runs the label, the whole
    // body and the jump.
    for (auto _ : state) session.Step();
    // Per tick: 65,000 additions plus the label and the jump, 65,002 steps.
    state.SetItemsProcessed(state.iterations() * (kBodySteps + 2));
    session.GetEngine().Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InterpreterSteps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane

BENCHMARK_MAIN();
