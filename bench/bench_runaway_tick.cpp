// The cost of a tick whose script loads pictures in a loop without yielding: background 100
// and character 150 with its mask, all 800 × 600, then an if whose end marker is missing,
// which sends the script back to step 0. The first tick runs on the full work bound, the
// ticks after it on the reduced one; both must stay within a few milliseconds of decoding.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "PictureFiles.h"
#include "archive/IfpFormat.h"
#include "archive/ScriptFormat.h"
#include "engine/LittleEndian.h"
#include "platform/headless/HeadlessSession.h"

namespace kelvane {
namespace {

void AppendStep(std::vector<uint8_t>& out, uint8_t code, int16_t a1, int16_t a2, int16_t a3) {
    uint8_t b[8] = {code, 0};
    StoreLe16(b + 2, static_cast<uint16_t>(a1));
    StoreLe16(b + 4, static_cast<uint16_t>(a2));
    StoreLe16(b + 6, static_cast<uint16_t>(a3));
    out.insert(out.end(), b, b + 8);
}

// bg 100; chara 1 150 1; ifeq 9 0 1 (no marker for key 9); end
std::vector<uint8_t> LoopImage() {
    std::vector<uint8_t> code;
    AppendStep(code, OpBg, 100, 0, 0);
    AppendStep(code, OpChara, 1, 150, 1);
    AppendStep(code, OpIfEq, 9, 0, 1);
    AppendStep(code, OpEnd, 0, 0, 0);
    std::vector<uint8_t> image(kScriptHeaderSize, 0);
    uint8_t n[4];
    StoreLe32(n, static_cast<uint32_t>(code.size()));
    image.insert(image.end(), n, n + 4);
    image.insert(image.end(), code.begin(), code.end());
    image.resize(image.size() + 16, 0);  // four empty string blocks
    return image;
}

// Writes an archive whose entries are (index, kind, main, mask kind, mask).
struct Item {
    int index;
    int16_t kind;
    std::vector<uint8_t> main;
    std::vector<uint8_t> mask;
};
void WriteArchive(const std::filesystem::path& path, const std::vector<Item>& items) {
    IfpDirectory dir{};
    std::vector<uint8_t> bytes(kIfpDataStart, 0);
    for (const Item& item : items) {
        int16_t mask_kind = item.mask.empty() ? int16_t{kKindNone} : item.kind;
        dir[item.index] = {item.kind, mask_kind, static_cast<int32_t>(bytes.size()),
                           static_cast<int32_t>(item.main.size()),
                           static_cast<int32_t>(item.mask.size())};
        bytes.insert(bytes.end(), item.main.begin(), item.main.end());
        bytes.insert(bytes.end(), item.mask.begin(), item.mask.end());
    }
    WriteIfpDirectory(dir, bytes.data() + kIfpHeaderSize);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path MakeGame() {
    auto dir = std::filesystem::temp_directory_path() / "kelvane-bench-runaway";
    std::filesystem::create_directories(dir);
    WriteArchive(dir / "SCR.IFP", {{1, kKindScript, LoopImage(), {}}});
    auto picture = [](uint32_t seed) { return test::MakePng(800, 600, {2, 8}, seed, true).bytes; };
    WriteArchive(dir / "GRP.IFP",
                 {{100, kKindPng, picture(1), {}}, {150, kKindPng, picture(2), picture(3)}});
    return dir;
}

// A started engine whose next tick is the loop's first.
std::unique_ptr<HeadlessSession> StartGame(const std::filesystem::path& dir) {
    HeadlessSession::Settings settings;
    settings.engine.game_dir = dir;
    settings.engine.seed = 1;
    auto session = std::make_unique<HeadlessSession>(std::move(settings));
    if (!session->Start()) return nullptr;
    session->Step();  // TaskInit
    return session;
}

// The first tick of the loop, on the full bound.
void BM_RunawayFirstTick(benchmark::State& state) {
    auto dir = MakeGame();
    for (auto _ : state) {
        state.PauseTiming();
        auto session = StartGame(dir);
        state.ResumeTiming();
        if (!session) return state.SkipWithError("start-up failed");
        session->Step();
        state.PauseTiming();
        session->GetEngine().Shutdown();
        session.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunawayFirstTick)->Unit(benchmark::kMillisecond);

// The ticks that go on with the loop, on the reduced bound.
void BM_RunawayLaterTick(benchmark::State& state) {
    auto dir = MakeGame();
    auto session = StartGame(dir);
    if (!session) return state.SkipWithError("start-up failed");
    session->Step();
    for (auto _ : state) session->Step();
    session->GetEngine().Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunawayLaterTick)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane

BENCHMARK_MAIN();
