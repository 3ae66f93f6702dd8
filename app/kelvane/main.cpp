// kelvane: plays a game in its window, or headless on a virtual clock.

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/RunOptions.h"
#include "platform/qt/QtRunner.h"

int main(int argc, char** argv) {
    using namespace kelvane;
    // Every picture load makes screen-sized working images: a fixed threshold hands them back
    // to the system when freed, where the adaptive one would keep them in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineError error;
    auto options = ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "kelvane: %s\n%s", error.message.c_str(), kUsage);
        return 2;
    }
    if (options->show_help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options->show_version) {
        std::puts("kelvane " KELVANE_VERSION);
        return 0;
    }
    UseInstalledGameByDefault(*options, KELVANE_INSTALLED_DEMO);
    if (options->headless) return RunHeadless(*options);

    // The first pictures are decoded while the window system starts.
    std::shared_ptr<PictureReadAhead> read_ahead =
        Engine::ReadStartUpPicturesAhead(options->game_dir);
    std::unique_ptr<Engine> engine;
    return RunQtGame(
        argc, argv,
        [&](Platform& platform) -> EventSink* {
            engine = std::make_unique<Engine>(
                platform, Engine::Options{options->game_dir, options->seed, options->save_dir,
                                          options->installed_game, std::move(read_ahead)});
            engine->FormCreate();
            return engine.get();
        },
        [&] { engine->Shutdown(); });
}
