// Filling a slot list from 30 used slot files, as each opening of the セーブ or ロード submenu
// and of the title's load list does: every slot file is read and its time looked up. The
// goal is a list filled in under 5 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/GameFolder.h"
#include "engine/ScBlock.h"
#include "save/SaveFiles.h"
#include "save/SlotMenus.h"
#include "text/Utf.h"

namespace kelvane {
namespace {

void Fill(benchmark::State& state, SlotMenus::Kind kind) {
    const auto dir = std::filesystem::temp_directory_path() / "kelvane-bench-slot-menus";
    std::filesystem::create_directories(dir);
    const SaveFiles files{GameFolder(dir)};
    ScBlock sc;
    for (int n = 1; n <= SaveFiles::kSlotCount; ++n) {
        sc.SetComment(Utf8ToUtf16("第" + std::to_string(n) + "話　放課後の教室で").value());
        sc.SetInUse();
        files.CreateSaveFile(n, sc);
    }
    SlotMenus menus(files, sc);
    for (auto _ : state) benchmark::DoNotOptimize(menus.Fill(kind));
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(Fill, save_menu, SlotMenus::Kind::Save)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill, load_menu, SlotMenus::Kind::Load)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill, title_load_list, SlotMenus::Kind::LoadTitle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane

BENCHMARK_MAIN();
