// The kelvane command line.

#include <gtest/gtest.h>

#include "platform/headless/RunOptions.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

// Parse wraps ParseCommandLine so a test can either ignore the error or read its text. The message
// is copied out whether or not parsing succeeded.
std::optional<RunOptions> Parse(std::vector<std::string> args, std::string* message = nullptr) {
    CommandLineError error;
    auto options = ParseCommandLine(args, error);
    if (message) *message = error.message;
    return options;
}

TEST(CommandLineTest, ParsesEveryOption) {
    // Every option appears at once, with values at their edges: a clock start of 4294967290 still
    // fits in 32 bits, and the seed is the largest 64-bit value. The repeated --shot must keep
    // both entries in their order.
    auto o = Parse({"--headless",
                    "--tick-ms",
                    "5",
                    "--clock-start",
                    "4294967290",
                    "--seed",
                    "18446744073709551615",
                    "--input",
                    "in.txt",
                    "--run-ms",
                    "1000",
                    "--shot",
                    "0:a.png",
                    "--shot",
                    "500:b.png",
                    "--float-shot",
                    "7:f.png",
                    "--state",
                    "9:s.json",
                    "--audio-out",
                    "o.wav",
                    "--screen",
                    "1920x1080",
                    "game"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->tick_ms, 5u);
    EXPECT_EQ(o->clock_start, 4294967290u);
    EXPECT_EQ(o->seed, 18446744073709551615ull);
    EXPECT_EQ(o->input, "in.txt");
    EXPECT_EQ(o->run_ms, 1000u);
    ASSERT_EQ(o->shots.size(), 2u);
    EXPECT_EQ(o->shots[1].ms, 500u);
    EXPECT_EQ(o->shots[1].file, "b.png");
    EXPECT_EQ(o->float_shots[0].ms, 7u);
    EXPECT_EQ(o->states[0].file, "s.json");
    EXPECT_EQ(o->audio_out, "o.wav");
    EXPECT_EQ(o->screen_width, 1920u);
    EXPECT_EQ(o->screen_height, 1080u);
    EXPECT_EQ(o->game_dir, "game");

    // With no arguments at all, parsing still succeeds and gives these defaults: 3 ms ticks, clock
    // at 0, no seed, the current folder, and a 1280x1024 screen.
    auto defaults = Parse({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->tick_ms, 3u);
    EXPECT_EQ(defaults->clock_start, 0u);
    EXPECT_FALSE(defaults->seed);
    EXPECT_EQ(defaults->game_dir, ".");
    EXPECT_EQ(defaults->screen_width, 1280u);
    EXPECT_EQ(defaults->screen_height, 1024u);
    // Each value here breaks WIDTHxHEIGHT in a different way: a part is missing, the width is
    // zero, the width is too large (40000), or the letter O stands where zeros belong ("8OO").
    for (const char* bad : {"1920", "x1080", "0x600", "1920x", "40000x600", "8OOx600"}) {
        EXPECT_FALSE(Parse({"--headless", "--screen", bad})) << bad;
    }
}

TEST(CommandLineTest, RejectsBadUse) {
    // Each command line fails for one reason: a missing, zero or negative tick, a clock start of
    // 2^32, trailing junk after a number, a shot without "ms:" or with a time that is not a
    // number, a state with no file, an unknown option, or two game folders.
    const std::vector<std::vector<std::string>> bad = {
        {"--tick-ms"},         {"--tick-ms", "0"},
        {"--tick-ms", "-3"},   {"--clock-start", "4294967296"},
        {"--run-ms", "1x"},    {"--shot", "100"},
        {"--shot", "x:a.png"}, {"--state", "5:"},
        {"--frobnicate"},      {"a", "b"},
    };
    for (const auto& args : bad) {
        std::string message;
        // A refused command line must also explain itself, so an empty message counts as a failure
        // too.
        EXPECT_FALSE(Parse(args, &message)) << args[0];
        EXPECT_FALSE(message.empty());
    }
}

// A window runs on the real clock and input: options of the virtual run are refused there,
// not ignored.
TEST(CommandLineTest, VirtualRunOptionsNeedHeadless) {
    std::string message;
    // The message names only --run-ms, although --shot in the same command line is also an option
    // of the virtual run.
    EXPECT_FALSE(Parse({"game", "--run-ms", "100", "--shot", "5:a.png"}, &message));
    EXPECT_EQ(message, "--run-ms works only with --headless");
    // --seed and --save-dir are taken without --headless. An empty save folder is refused.
    EXPECT_TRUE(Parse({"--seed", "4", "game"}));
    auto saves = Parse({"--save-dir", "mine", "game"});
    ASSERT_TRUE(saves);
    EXPECT_EQ(saves->save_dir, "mine");
    EXPECT_FALSE(Parse({"--save-dir", "", "game"}));
    // Asking for --help makes the same command line pass, even with --shot but no --headless.
    EXPECT_TRUE(Parse({"--shot", "5:a.png", "--help"}));
}

// Started without a folder (as from the desktop menu), the player takes the installed demo
// unless the current folder holds a game.
TEST(CommandLineTest, WithoutAFolderTheInstalledDemoPlaysUnlessTheCurrentFolderHasAGame) {
    test::TempDir current, installed, empty;
    // The installed folder counts as a game because it holds both archives, and one byte in each
    // file is enough for that.
    test::WriteFileBytes(installed / "GRP.IFP", {0});
    test::WriteFileBytes(installed / "SCR.IFP", {0});
    struct Case {
        std::vector<std::string> args;
        std::filesystem::path current_game_file;  // "": the current folder holds no game
        std::filesystem::path installed;
        bool takes_installed;
    } cases[] = {
        {{}, "", installed.Path(), true},
        {{"--headless"}, "", installed.Path(), true},
        {{}, "scr.ifp", installed.Path(), false},
        {{current.Path().string()}, "", installed.Path(), false},
        {{}, "", empty.Path(), false},
        {{}, "", installed / "missing", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(current.Path());
        std::filesystem::create_directory(current.Path());
        // The current folder is rebuilt empty for each case, so this file alone decides whether it
        // holds a game. A lower-case "scr.ifp" still counts as one.
        if (!c.current_game_file.empty()) test::WriteFileBytes(current / c.current_game_file, {0});
        auto o = Parse(c.args);
        ASSERT_TRUE(o);
        // Without a given folder, Parse leaves game_dir at ".". The temporary folder takes its
        // place so the result does not depend on where the tests are run.
        if (!o->game_dir_given) o->game_dir = current.Path();  // stands for "."
        // The installed demo is taken both with and without --headless. It is refused when the
        // current folder holds a game file, when a folder is named, or when the installed folder
        // is empty or missing.
        UseInstalledGameByDefault(*o, c.installed);
        EXPECT_EQ(o->installed_game, c.takes_installed) << c.current_game_file << c.installed;
        EXPECT_EQ(o->game_dir, c.takes_installed ? installed.Path() : current.Path());
    }
}

}  // namespace
}  // namespace kelvane
