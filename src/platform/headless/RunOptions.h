#pragma once

// The kelvane command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

struct RunOptions {
    struct Capture {
        uint32_t ms = 0;
        std::filesystem::path file;
    };

    std::filesystem::path game_dir = ".";
    bool game_dir_given = false;
    // The installed demo, played because no game was given and the current folder has none.
    bool installed_game = false;
    std::optional<std::filesystem::path> save_dir;
    bool headless = false;
    uint32_t tick_ms = 3;
    uint32_t clock_start = 0;
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> input;
    std::optional<uint32_t> run_ms;
    std::vector<Capture> shots;
    std::vector<Capture> float_shots;
    std::vector<Capture> states;
    std::optional<std::filesystem::path> audio_out;
    // The headless desktop's size.
    uint32_t screen_width = 1280;
    uint32_t screen_height = 1024;
    bool show_help = false;
    bool show_version = false;
};

struct CommandLineError {
    std::string message;
};

// Parses argv (without the program name); nothing plus `error` on bad use.
std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           CommandLineError& error);

// Without GAME_DIR and without a game in the current folder ("GRP.IFP" or "SCR.IFP" in any
// letter case), plays the game installed in `installed` when there is one there.
void UseInstalledGameByDefault(RunOptions& options, const std::filesystem::path& installed);

extern const char kUsage[];

}  // namespace kelvane
