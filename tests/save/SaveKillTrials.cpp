#include "SaveKillTrials.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/GameFolder.h"
#include "engine/ScBlock.h"
#include "engine/SysBlock.h"
#include "save/SaveFiles.h"

namespace kelvane::test {
namespace {

// Trial t's child numbers its saves from (t + 1) << 16 and stops before the next trial's
// numbers; the first images are save 0.
constexpr uint32_t kSavesPerChild = 0xFFFF;
constexpr int kSaveFailed = 3;

uint32_t FirstSave(int trial) {
    return static_cast<uint32_t>(trial + 1) << 16;
}

// Whether some save up to trial `trial` wrote save number `save`.
bool Written(uint32_t save, int trial) {
    uint32_t child = save >> 16;
    return save == 0 || (child >= 1 && child <= static_cast<uint32_t>(trial) + 1 &&
                         (save & 0xFFFF) < kSavesPerChild);
}

// Changes at every position from one save to the next (131 is odd), so a file mixing two
// saves differs from both wherever the mix is.
uint32_t Pattern(uint32_t save, size_t position) {
    return save * 131u + static_cast<uint32_t>(position) * 7u;
}

void FillSlot(ScBlock& sc, int n, uint32_t save) {
    char comment[ScBlock::kCommentUnits + 1];
    int length = std::snprintf(comment, sizeof comment, "slot %02d save %u", n, save);
    sc.SetComment(std::u16string(comment, comment + length));
    for (int i = 1; i < ScBlock::kScVarCount; ++i) {
        sc.SetScVar(i, static_cast<int16_t>(Pattern(save, i)));
    }
    sc.SetInUse();
}

void FillSystem(SysBlock& sys, uint32_t save) {
    sys.SetSysVar(1, static_cast<int16_t>(save & 0xFFFF));
    sys.SetSysVar(2, static_cast<int16_t>(save >> 16));
    for (int i = 3; i <= SysBlock::kSysVarCount; ++i) {
        sys.SetSysVar(i, static_cast<int16_t>(Pattern(save, i)));
    }
    // Read marks of a game going on: nearly the whole file.
    constexpr size_t kKidokuBytes = SysBlock::kKidokuScripts * SysBlock::kKidokuBytesPerScript;
    for (size_t i = 0; i < kKidokuBytes; ++i) {
        sys.Bytes()[SysBlock::kKidokuOffset + i] = static_cast<uint8_t>(Pattern(save, i));
    }
}

// The child: saves as the game does until killed. Everything it touches was set up before
// the fork; it never returns.
[[noreturn]] void SaveUntilKilled(const SaveFiles& files, ScBlock& sc, SysBlock& sys,
                                  uint32_t first) {
    try {
        for (uint32_t save = first; save < first + kSavesPerChild; ++save) {
            for (int n = 1; n <= SaveFiles::kSlotCount; ++n) {
                FillSlot(sc, n, save);
                files.CreateSaveFile(n, sc);
            }
            FillSystem(sys, save);
            files.CreateSystemFile(sys);
        }
    } catch (...) {
        _exit(kSaveFailed);
    }
    _exit(0);
}

// Why `path` does not hold exactly `size` bytes, or "" with them in `bytes`.
std::string ReadImage(const std::filesystem::path& path, size_t size, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing";
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.size() != size) {
        return "torn: " + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes";
    }
    return "";
}

std::string Compare(const std::vector<uint8_t>& found, const uint8_t* expected, uint32_t save) {
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i] != expected[i]) {
            return "torn: differs from save " + std::to_string(save) + " at byte " +
                   std::to_string(i);
        }
    }
    return "";
}

// Why slot n's file is not a whole image of a save, or "" with its save number in `save`.
std::string CheckSlotFile(const std::filesystem::path& path, int n, uint32_t& save) {
    std::vector<uint8_t> bytes;
    std::string why = ReadImage(path, ScBlock::kSize, bytes);
    if (!why.empty()) return why;
    ScBlock found;
    std::copy(bytes.begin(), bytes.end(), found.Bytes().begin());
    std::u16string comment16 = found.Comment();
    std::string comment(comment16.begin(), comment16.end());
    int slot = 0;
    if (std::sscanf(comment.c_str(), "slot %d save %u", &slot, &save) != 2 || slot != n) {
        return "torn: comment \"" + comment + "\"";
    }
    ScBlock expected;
    FillSlot(expected, n, save);
    return Compare(bytes, expected.Bytes().data(), save);
}

// The same for the system file.
std::string CheckSystemFile(const std::filesystem::path& path, uint32_t& save) {
    std::vector<uint8_t> bytes;
    std::string why = ReadImage(path, SysBlock::kSize, bytes);
    if (!why.empty()) return why;
    SysBlock found;
    std::copy(bytes.begin(), bytes.end(), found.Bytes().begin());
    save = static_cast<uint16_t>(found.SysVar(1)) |
           static_cast<uint32_t>(static_cast<uint16_t>(found.SysVar(2))) << 16;
    SysBlock expected;
    FillSystem(expected, save);
    return Compare(bytes, expected.Bytes().data(), save);
}

// Seconds from the fork to the kill. Half the kills come within 2 µs to 20 ms, spread evenly
// over the orders of magnitude, so that they hit the fork and the first writes; the others
// anywhere in a save round of `round` seconds, the system file's write included.
double KillDelay(std::mt19937_64& rng, double round) {
    if (std::bernoulli_distribution(0.5)(rng)) {
        return std::exp(
            std::uniform_real_distribution<double>(std::log(2e-6), std::log(20e-3))(rng));
    }
    return std::uniform_real_distribution<double>(0, std::max(1.2 * round, 20e-3))(rng);
}

void NoteBad(KillTrialsResult& result, const std::string& what) {
    if (result.first_bad.empty()) result.first_bad = what;
}

}  // namespace

KillTrialsResult RunSaveKillTrials(const std::filesystem::path& dir, int trials, uint64_t seed) {
    if (trials > kMaxKillTrials) throw std::invalid_argument("too many kill trials");
    std::filesystem::create_directories(dir);
    const SaveFiles files{GameFolder(dir)};
    ScBlock sc;
    SysBlock sys;
    // The first images make one save round, timed: the kills spread over as long.
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1; n <= SaveFiles::kSlotCount; ++n) {
        FillSlot(sc, n, 0);
        files.CreateSaveFile(n, sc);
    }
    FillSystem(sys, 0);
    files.CreateSystemFile(sys);
    const std::chrono::duration<double> round = std::chrono::steady_clock::now() - start;

    // The save each file holds: [0] the system file, [n] slot n.
    std::array<uint32_t, SaveFiles::kSlotCount + 1> held{};
    std::mt19937_64 rng(seed);
    KillTrialsResult result;
    for (int trial = 0; trial < trials; ++trial) {
        const std::chrono::duration<double> delay(KillDelay(rng, round.count()));
        pid_t child = fork();
        if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
        if (child == 0) SaveUntilKilled(files, sc, sys, FirstSave(trial));
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
        }
        ++result.trials;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++result.killed;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++result.failed_children;
            NoteBad(result, "trial " + std::to_string(trial) + ": the child's save failed");
        }

        for (int i = 0; i <= SaveFiles::kSlotCount; ++i) {
            const std::filesystem::path path = i == 0 ? files.SystemPath() : files.SlotPath(i);
            uint32_t save = 0;
            std::string why = i == 0 ? CheckSystemFile(path, save) : CheckSlotFile(path, i, save);
            if (why.empty() && !Written(save, trial)) {
                why = "holds save " + std::to_string(save) + ", which no save wrote";
            }
            ++result.files_checked;
            if (!why.empty()) {
                ++result.bad_files;
                NoteBad(result, "trial " + std::to_string(trial) + ": " + path.filename().string() +
                                    ": " + why);
                continue;
            }
            if (save != held[i]) {
                ++result.files_changed;
                if (i == 0) ++result.system_file_changed;
            }
            held[i] = save;
        }
    }
    return result;
}

}  // namespace kelvane::test
