// Kill-while-saving trials by the thousand: a child saves all 30 slots and the system file
// over and over and is killed with SIGKILL after a random delay, from 2 µs to a whole save
// round; after each kill every file must hold one whole save. Exits non-zero on a bad file or a
// failed save.
//
// Usage: save_kill_trials [trials (1000)] [seed (random, printed)]

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "SaveKillTrials.h"

namespace {

bool ParseCount(const char* text, unsigned long long& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *text != '\0' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long trials = 1000;
    unsigned long long seed = std::random_device{}();
    if (argc > 3 ||
        (argc > 1 &&
         (!ParseCount(argv[1], trials) || trials == 0 || trials > kelvane::test::kMaxKillTrials)) ||
        (argc > 2 && !ParseCount(argv[2], seed))) {
        std::fprintf(stderr, "usage: %s [trials (1..%d, 1000)] [seed]\n", argv[0],
                     kelvane::test::kMaxKillTrials);
        return 2;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("kelvane-save-kill-" + std::to_string(getpid()));
    const auto start = std::chrono::steady_clock::now();
    kelvane::test::KillTrialsResult result =
        kelvane::test::RunSaveKillTrials(dir, static_cast<int>(trials), seed);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::filesystem::remove_all(dir);

    std::printf("seed %llu\n", seed);
    std::printf("trials %d (killed while saving %d), %.1f s\n", result.trials, result.killed,
                took.count());
    std::printf("files checked %d, changed by a finished save %d (system file %d)\n",
                result.files_checked, result.files_changed, result.system_file_changed);
    std::printf("bad files %d, failed saves %d\n", result.bad_files, result.failed_children);
    if (!result.first_bad.empty()) std::printf("first bad: %s\n", result.first_bad.c_str());
    return result.bad_files == 0 && result.failed_children == 0 ? 0 : 1;
}
