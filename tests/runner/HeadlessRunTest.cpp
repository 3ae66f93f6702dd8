// The kelvane program on the headless runner: files, dumps, screenshots and exit status.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/SysBlock.h"
#include "support/DemoGameTest.h"
#include "support/RunPlayer.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ReadFileBytes;
using test::RunPlayer;
using test::TempDir;

// A file that is missing gives an empty string, so the find checks below fail and print an empty
// dump.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HeadlessRunTest : public test::DemoGameTest {};

TEST_F(HeadlessRunTest, AFirstRunOfTheDemoCreatesTheFilesAndStartsTheTitleScript) {
    auto result = RunPlayer({"--headless", "--run-ms", "1000", "--state",
                             "0:" + (out_ / "first.json").string(), Game()});
    EXPECT_EQ(result.status, 0) << result.err;

    SysBlock defaults;
    defaults.SetDefaults();
    // Save00.dat must be exactly the default system block. Slots 1 to 30 are each created as 1208
    // zero bytes.
    EXPECT_EQ(ReadFileBytes(game_ / "Save00.dat"), defaults.Bytes());
    for (int n = 1; n <= 30; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Save%02d.dat", n);
        EXPECT_EQ(ReadFileBytes(game_ / name), std::vector<uint8_t>(1208, 0)) << name;
    }
    std::string state = ReadText(out_ / "first.json");
    // The dump asked for at 0 ms shows tick 0 at time 0, task code 0, script 1 current and text
    // speed 2.
    EXPECT_NE(state.find("\"time\":0,\"tick\":0,"), std::string::npos) << state;
    EXPECT_NE(state.find("\"TaskCode\":0,"), std::string::npos) << state;
    EXPECT_NE(state.find("\"CurScript\":1,"), std::string::npos) << state;
    EXPECT_NE(state.find("\"TextSpeed\":2,"), std::string::npos) << state;
}

TEST_F(HeadlessRunTest, TheDumpTellsWhereTheWindowsAreOnTheChosenScreen) {
    auto result = RunPlayer({"--headless", "--run-ms", "100", "--screen", "1920x1080", "--state",
                             "50:" + (out_ / "windows.json").string(), Game()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string state = ReadText(out_ / "windows.json");
    // On a 1920x1080 screen the 800x600 main client is centred: (1920-800)/2 = 560 and
    // (1080-600)/2 = 240. The float window is placed at y 664.
    EXPECT_NE(state.find("\"MainClient\":[560,240,800,600],\"FloatPos\":[560,664],"),
              std::string::npos)
        << state;
    EXPECT_NE(state.find("\"FloatRegion\":{\"rects\":"), std::string::npos) << state;
    EXPECT_NE(state.find("\"Mode\":\"window\""), std::string::npos) << state;
}

TEST_F(HeadlessRunTest, ARunClosedByTheInputScriptEndsBeforeRunMs) {
    std::ofstream(out_ / "input.txt") << "# quit at once\n30 answer yes\n30 close\n";
    // No --run-ms is given, so the close at 30 ms ends the run. The dump asked for at 60 ms is
    // never written, yet the save files already exist.
    auto result = RunPlayer({"--headless", "--input", (out_ / "input.txt").string(), "--state",
                             "60:" + (out_ / "late.json").string(), Game()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(game_ / "Save00.dat"));
    EXPECT_FALSE(std::filesystem::exists(out_ / "late.json"));
}

TEST_F(HeadlessRunTest, ScreenshotsAndDumpsAreTakenAfterTheFirstTickAtOrPastTheirTime) {
    auto result = RunPlayer({"--headless", "--tick-ms", "7", "--clock-start", "4294967295",
                             "--run-ms", "50", "--shot", "10:" + (out_ / "main.png").string(),
                             "--float-shot", "0:" + (out_ / "float.png").string(), "--state",
                             "10:" + (out_ / "s.json").string(), Game()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string state = ReadText(out_ / "s.json");
    // The clock starts just below 2^32, but the dump's time counts from the run's start. With 7 ms
    // ticks at 0, 7 and 14, the dump asked for at 10 ms is taken after tick 2 at 14 ms.
    EXPECT_NE(state.find("\"time\":14,\"tick\":2,"), std::string::npos) << state;

    auto png = ReadFileBytes(out_ / "main.png");
    ASSERT_GT(png.size(), 24u);
    // Byte 1 of a PNG signature is 'P'. The IHDR width and height are big-endian 32-bit values at
    // bytes 16 and 20, and only their low 16 bits are read here. The main shot is 800x600; the
    // float shot is 176 high.
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ((png[18] << 8 | png[19]), 800);  // IHDR width
    EXPECT_EQ((png[22] << 8 | png[23]), 600);  // IHDR height
    auto float_png = ReadFileBytes(out_ / "float.png");
    EXPECT_EQ((float_png[22] << 8 | float_png[23]), 176);
}

TEST_F(HeadlessRunTest, ExitStatusTellsErrorsFromBadUse) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    std::ofstream(out_ / "bad-input.txt") << "10 key Return down\n20 jump\n";
    // Status 1 marks a run that fails (a folder without archives). Status 2 marks bad use: an
    // unknown option, a bad script line, or a missing script. --help and --version exit with 0.
    const Case cases[] = {
        {{"--headless", "--run-ms", "10", out_.Path().string()}, 1},  // no archives
        {{"--headless", "--bogus", Game()}, 2},
        {{"--headless", "--input", (out_ / "bad-input.txt").string(), Game()}, 2},
        {{"--headless", "--input", (out_ / "missing.txt").string(), Game()}, 2},
        {{"--help"}, 0},
        {{"--version"}, 0},
    };
    for (const Case& c : cases) {
        auto result = RunPlayer(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[1] << ": " << result.err;
    }
    auto missing = RunPlayer({"--headless", "--run-ms", "10", out_.Path().string()});
    EXPECT_NE(missing.err.find("GRP.IFP"), std::string::npos);
    // The missing archive is named, and the whole report is one line.
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    auto bad_input =
        RunPlayer({"--headless", "--input", (out_ / "bad-input.txt").string(), Game()});
    EXPECT_NE(bad_input.err.find("bad-input.txt:2:"), std::string::npos) << bad_input.err;
}

TEST_F(HeadlessRunTest, RunsAreReproducible) {
    std::ofstream(out_ / "input.txt") << "5 key Control down\n20 click 100 100\n40 wheel up\n";
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        // Each run copies the archives into a fresh folder, so save files written by the first run
        // cannot change the second. With the same seed and input, the dumps at 45 ms must match
        // exactly.
        TempDir game;
        for (const char* name : {"GRP.IFP", "SCR.IFP"}) {
            std::filesystem::copy_file(game_ / name, game / name);
        }
        std::string file = (out_ / ("run" + std::to_string(run) + ".json")).string();
        auto result =
            RunPlayer({"--headless", "--seed", "7", "--input", (out_ / "input.txt").string(),
                       "--run-ms", "100", "--state", "45:" + file, game.Path().string()});
        ASSERT_EQ(result.status, 0) << result.err;
        dumps[run] = ReadText(file);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace
}  // namespace kelvane
