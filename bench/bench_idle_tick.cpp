// The cost of a tick when nothing happens: the demo's first page, typed, waiting for the
// player with its marker turning. On the headless backend, one tick of the virtual clock; on
// the Qt backend (offscreen), one tick called directly, and one second of the event loop as
// the tick's timers run it (the wait marker's frames, nothing else). The figure that counts
// is the CPU column.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/headless/HeadlessSession.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtPlatform.h"

namespace kelvane {
namespace {

// NEW GAME on the title menu.
constexpr Point kNewGame{100, 340};

// A copy of the demo, which the engine may write its system file and slots into.
class DemoCopy {
public:
    DemoCopy() : dir_(std::filesystem::temp_directory_path() / "kelvane-bench-idle-tick") {
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(KELVANE_DEMO_GAME, dir_, std::filesystem::copy_options::recursive);
    }
    ~DemoCopy() { std::filesystem::remove_all(dir_); }
    DemoCopy(const DemoCopy&) = delete;
    DemoCopy& operator=(const DemoCopy&) = delete;
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

bool PageWaits(const Engine& engine) {
    return engine.State().TaskCode == kTaskWaitMessage;
}

void BM_IdleTickHeadless(benchmark::State& state) {
    DemoCopy demo;
    HeadlessSession::Settings settings;
    settings.engine.game_dir = demo.Dir();
    settings.engine.seed = 1;
    InputEvent click;
    click.ms = 600;  // the title menu at rest
    click.type = InputEvent::Type::Click;
    click.point = kNewGame;
    settings.input = {click};
    HeadlessSession session(std::move(settings));
    if (!session.Start()) return state.SkipWithError("start-up failed");
    while (!PageWaits(session.GetEngine()) && session.Time() < 20'000) session.Step();
    if (!PageWaits(session.GetEngine())) return state.SkipWithError("no page waits");
    for (auto _ : state) session.Step();
    if (!PageWaits(session.GetEngine())) state.SkipWithError("the page stopped waiting");
    session.GetEngine().Shutdown();
}
BENCHMARK(BM_IdleTickHeadless)->Unit(benchmark::kMicrosecond);

// Runs the event loop for `ms` of real time, or until `done` says so; whether it did.
bool RunEventLoop(
    int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer run;
    run.start();
    while (!done() && run.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

// The demo on the Qt platform, run by its own timers up to its first waiting page.
class QtDemo {
public:
    QtDemo() : engine_(platform_, Options(demo_.Dir())) {}

    bool ReachFirstPage() {
        if (!engine_.FormCreate()) return false;
        platform_.AttachSink(&engine_);
        platform_.Main().show();
        if (!RunEventLoop(kPatienceMs,
                          [&] { return engine_.State().TaskCode == kTaskWaitTitleMenu; })) {
            return false;
        }
        const QPoint at(kNewGame.x, kNewGame.y);
        QTest::mouseMove(&platform_.Main(), at);
        QTest::mouseClick(&platform_.Main(), Qt::LeftButton, {}, at);
        return RunEventLoop(kPatienceMs, [&] { return PageWaits(engine_); });
    }

    Engine& GetEngine() { return engine_; }

    ~QtDemo() { engine_.Shutdown(); }

private:
    static constexpr int kPatienceMs = 20'000;

    static Engine::Options Options(const std::filesystem::path& dir) {
        Engine::Options options;
        options.game_dir = dir;
        options.seed = 1;
        return options;
    }

    DemoCopy demo_;
    qt::QtPlatform platform_;
    Engine engine_;
};

void BM_IdleTickQtOffscreen(benchmark::State& state) {
    QtDemo demo;
    if (!demo.ReachFirstPage()) return state.SkipWithError("no page waits");
    for (auto _ : state) demo.GetEngine().DXTimer1Timer();
    if (!PageWaits(demo.GetEngine())) state.SkipWithError("the page stopped waiting");
}
BENCHMARK(BM_IdleTickQtOffscreen)->Unit(benchmark::kMicrosecond);

void BM_WaitingSecondQtOffscreen(benchmark::State& state) {
    QtDemo demo;
    if (!demo.ReachFirstPage()) return state.SkipWithError("no page waits");
    // While the page's voice plays, the 10 ms timer runs; measured once it has ended.
    RunEventLoop(4000);
    for (auto _ : state) RunEventLoop(1000);
    if (!PageWaits(demo.GetEngine())) state.SkipWithError("the page stopped waiting");
}
BENCHMARK(BM_WaitingSecondQtOffscreen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
    // No display and no sound device needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
