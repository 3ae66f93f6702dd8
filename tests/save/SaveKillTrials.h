#pragma once

// Kill-while-saving trials: a child process saves all 30 slots and the system file over and
// over, as the game saves, and is killed with SIGKILL at a random moment. After each kill
// every slot file and the system file must still be one whole image that some save wrote.

#include <cstdint>
#include <filesystem>
#include <string>

namespace kelvane::test {

struct KillTrialsResult {
    int trials = 0;
    // Children that died by the kill; the others had stopped on their own.
    int killed = 0;
    int files_checked = 0;
    // Files that held a newer save after the trial than before it.
    int files_changed = 0;
    // Trials in which the system file, written last in a round, got a newer save.
    int system_file_changed = 0;
    // Files torn, missing or holding an image no save wrote.
    int bad_files = 0;
    // Children whose save threw.
    int failed_children = 0;
    // "trial <t>: <file>: <why>" of the first bad file, or the first failed child.
    std::string first_bad;
};

// Each trial's child numbers its saves in a range of its own: at most this many trials.
constexpr int kMaxKillTrials = 0xFFFF;

// Runs `trials` trials in `dir` (created if needed; its save files are replaced). The kill
// delays come from `seed`. Throws std::invalid_argument beyond kMaxKillTrials.
KillTrialsResult RunSaveKillTrials(const std::filesystem::path& dir, int trials, uint64_t seed);

}  // namespace kelvane::test
