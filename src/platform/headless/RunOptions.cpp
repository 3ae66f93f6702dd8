/*
 * Parses the kelvane command line into RunOptions and picks the game folder. ParseCommandLine
 * walks the arguments once: options that take a value consume the next argument, the first bare
 * argument is the game folder, and any error stops parsing with a message in CommandLineError.
 * After the walk it rejects options that mean something only headless when --headless is absent,
 * unless help or version was asked for. UseInstalledGameByDefault is then meant to run on the
 * result to fall back to the installed game.
 */
#include "platform/headless/RunOptions.h"

#include <charconv>
#include <system_error>

#include "engine/GameFolder.h"

namespace kelvane {

// The text printed for --help; it describes the options ParseCommandLine accepts.
const char kUsage[] =
    "usage: kelvane [options] [GAME_DIR]\n"
    "GAME_DIR defaults to the current folder, or to the installed demo when the current\n"
    "folder holds no game.\n"
    "  --save-dir DIR        keep the system file and the save slots in DIR\n"
    "  --headless            no window and no sound device; virtual clock\n"
    "                        (every option below but --seed needs it)\n"
    "  --tick-ms N           virtual milliseconds per tick (default 3)\n"
    "  --clock-start N       clock value at the first tick (default 0)\n"
    "  --seed N              seed of the random generator\n"
    "  --input FILE          timed input script\n"
    "  --run-ms N            close normally after N virtual milliseconds\n"
    "  --shot MS:FILE.png    main window surface after the tick at or past MS\n"
    "  --float-shot MS:FILE.png  the same for the floating message window\n"
    "  --state MS:FILE.json  a JSON state dump at the same moment\n"
    "  --audio-out FILE.wav  the mixed output stream, aligned with the virtual clock\n"
    "  --screen WxH          size of the headless desktop (default 1280x1024)\n"
    "  --version, --help\n"
    "Saves: the system file Save00.dat and the slots Save01.dat..Save30.dat are kept in\n"
    "GAME_DIR; when it cannot be written (and for the installed demo) in\n"
    "$XDG_DATA_HOME/kelvane/NAME-HASH (default ~/.local/share/kelvane/NAME-HASH), NAME\n"
    "being the game folder's name and HASH 8 hex digits of its absolute path.\n";

namespace {

// Requires at least one digit and nothing else: "+3", " 3", "3ms" and values too large for T, such
// as 4294967296 for uint32_t, all fail.
template <typename T>
bool ParseUnsigned(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A folder counts as holding a game when GameFolder resolves either archive name to an existing
// file; a filesystem error while checking counts as no file.
bool HoldsGame(const std::filesystem::path& dir) {
    GameFolder folder(dir);
    std::error_code ec;
    for (const char* archive : {"GRP.IFP", "SCR.IFP"}) {
        auto path = folder.Resolve(archive);
        if (path && std::filesystem::exists(*path, ec)) return true;
    }
    return false;
}

// Splits at the first colon, so "1500:out.png" gives ms 1500 and file "out.png", and "10:a:b.png"
// keeps "a:b.png"; an empty time or file fails.
bool ParseCapture(const std::string& text, RunOptions::Capture& capture) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    capture.file = text.substr(colon + 1);
    return ParseUnsigned(text.substr(0, colon), capture.ms);
}

// "WxH", each side 1..32767.
bool ParseScreen(const std::string& text, uint32_t& width, uint32_t& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Only a lowercase 'x' separates the sides; "1280X1024" and "0x100" both fail.
    return ParseUnsigned(text.substr(0, x), width) && ParseUnsigned(text.substr(x + 1), height) &&
           width >= 1 && height >= 1 && width <= 32767 && height <= 32767;
}

}  // namespace

std::optional<RunOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           CommandLineError& error) {
    RunOptions options;
    std::string headless_only;  // the first option that means nothing with a window
    // Scalar options given twice keep the last value, while captures accumulate in order.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Records the first "--" argument outside the options allowed with a window; an unknown
        // option is recorded too but fails on its own below first.
        if (headless_only.empty() && arg != "--headless" && arg != "--seed" && arg != "--help" &&
            arg != "--version" && arg != "--save-dir" && arg.starts_with("--")) {
            headless_only = arg;
        }
        // Takes the next argument whatever it looks like, so "--input --run-ms" reads "--run-ms"
        // as the file name.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error.message = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto bad = [&](const std::string& v) {
            error.message = "bad value for " + arg + ": '" + v + "'";
            return std::nullopt;
        };
        std::string v;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help") {
            options.show_help = true;
        } else if (arg == "--version") {
            options.show_version = true;
        } else if (arg == "--tick-ms" || arg == "--clock-start" || arg == "--run-ms") {
            if (!value(v)) return std::nullopt;
            uint32_t n;
            if (!ParseUnsigned(v, n)) return bad(v);
            if (arg == "--tick-ms") {
                // A zero tick would keep the virtual clock at 0 for every tick, so it is refused.
                if (n == 0) return bad(v);
                options.tick_ms = n;
            } else if (arg == "--clock-start") {
                options.clock_start = n;
            } else {
                options.run_ms = n;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t n;
            if (!ParseUnsigned(v, n)) return bad(v);
            options.seed = n;
        } else if (arg == "--screen") {
            if (!value(v)) return std::nullopt;
            if (!ParseScreen(v, options.screen_width, options.screen_height)) return bad(v);
        } else if (arg == "--input" || arg == "--audio-out" || arg == "--save-dir") {
            if (!value(v)) return std::nullopt;
            // An empty path is refused for all three options.
            if (v.empty()) return bad(v);
            (arg == "--input"       ? options.input
             : arg == "--audio-out" ? options.audio_out
                                    : options.save_dir) = v;
        } else if (arg == "--shot" || arg == "--float-shot" || arg == "--state") {
            if (!value(v)) return std::nullopt;
            RunOptions::Capture capture;
            if (!ParseCapture(v, capture)) return bad(v);
            (arg == "--shot"         ? options.shots
             : arg == "--float-shot" ? options.float_shots
                                     : options.states)
                .push_back(capture);
        } else if (arg.starts_with("--")) {
            error.message = "unknown option " + arg;
            return std::nullopt;
        } else if (!options.game_dir_given) {
            options.game_dir = arg;
            options.game_dir_given = true;
        } else {
            error.message = "more than one game folder";
            return std::nullopt;
        }
    }
    // The window runs on the real clock and real input: say so rather than ignore them.
    if (!options.headless && !options.show_help && !options.show_version &&
        !headless_only.empty()) {
        error.message = headless_only + " works only with --headless";
        return std::nullopt;
    }
    return options;
}

void UseInstalledGameByDefault(RunOptions& options, const std::filesystem::path& installed) {
    // Switches only when no folder was named, the default folder holds no game, and the installed
    // folder does.
    if (options.game_dir_given || HoldsGame(options.game_dir) || !HoldsGame(installed)) return;
    options.game_dir = installed;
    options.installed_game = true;
}

}  // namespace kelvane
