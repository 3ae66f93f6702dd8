// MakeMessage of a full page: a speaker name and three 30-character lines, in the outlined
// style (forty smooth text draws) and in the fast style of skipped pages.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "archive/IfpFormat.h"
#include "platform/headless/HeadlessSession.h"

namespace kelvane {
namespace {

// Passed whole to MakeMessage on every iteration, so each pass lays out the same page.
const std::u16string kPage =
    u"アキラ「朝の教室には、まだ誰もいなかった。窓から差し込む光が、机の列を静かに照らし"
    u"ている。遠くで鳥の鳴く声がして、僕は鞄を置いて窓を開けた。風が入ってくる。」";

// An archive of kIfpDataStart zero bytes, that is, a directory with no entries.
void WriteEmptyArchive(const std::filesystem::path& path) {
    std::vector<char> bytes(kIfpDataStart, 0);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives the engine a game folder holding only two empty archives, just enough to start a headless
// session. The result of Start is not checked.
class Page {
public:
    Page() : dir_(std::filesystem::temp_directory_path() / "kelvane-bench-message") {
        std::filesystem::create_directories(dir_);
        WriteEmptyArchive(dir_ / "GRP.IFP");
        WriteEmptyArchive(dir_ / "SCR.IFP");
        HeadlessSession::Settings settings;
        settings.engine.game_dir = dir_;
        settings.engine.seed = 1;
        // Held by pointer because the session can only be built once the folder and archives
        // exist.
        session_ = std::make_unique<HeadlessSession>(std::move(settings));
        session_->Start();
    }
    // Shuts the engine down before deleting the folder it was started on.
    ~Page() {
        session_->GetEngine().Shutdown();
        std::filesystem::remove_all(dir_);
    }
    Engine& GetEngine() { return session_->GetEngine(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<HeadlessSession> session_;
};

void Run(benchmark::State& state, bool fast) {
    Page page;
    Engine& engine = page.GetEngine();
    // Chooses the style before timing starts: true gives the fast style of skipped pages, false
    // the outlined one.
    engine.State().msg.SkipNow = fast;
    for (auto _ : state) engine.GetMessageWindow().MakeMessage(kPage);
}

void BM_MakeMessageOutlined(benchmark::State& state) {
    Run(state, false);
}
void BM_MakeMessageFast(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_MakeMessageOutlined)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeMessageFast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane

BENCHMARK_MAIN();
