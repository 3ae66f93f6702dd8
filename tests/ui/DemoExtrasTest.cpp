// The demo's extras played through the runner: the music room is heard in the recording.

#include <gtest/gtest.h>

#include <fstream>

#include "support/DemoGameTest.h"
#include "support/RunPlayer.h"
#include "support/WavLoudness.h"

namespace kelvane {
namespace {

using test::ReadFileBytes;
using test::Loudness;
using test::RunPlayer;


class DemoExtrasTest : public test::DemoGameTest {};

TEST_F(DemoExtrasTest, TheMusicRoomPlaysTheLastPieceAndBackPlaysTheTitleMusic) {
    std::filesystem::copy(std::filesystem::path(KELVANE_DEMO_GAME) / "Sound", game_ / "Sound",
                          std::filesystem::copy_options::recursive);
    // EXTRA, the music room, piece 7 on its last row, then back.
    std::ofstream(out_ / "input.txt") << "600 click 100 460\n1200 click 100 330\n"
                                         "1800 click 400 480\n4000 click 40 570\n";
    std::filesystem::path wav = out_ / "extras.wav";
    auto result = RunPlayer({"--headless", "--input", (out_ / "input.txt").string(), "--run-ms",
                             "4600", "--audio-out", wav.string(), "--state",
                             "3900:" + (out_ / "room.json").string(), "--state",
                             "4500:" + (out_ / "back.json").string(), Game()});
    ASSERT_EQ(result.status, 0) << result.err;
    auto text = [](const std::filesystem::path& path) {
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    std::string room = text(out_ / "room.json");
    EXPECT_NE(room.find("\"BgmNo\":7,\"BgmLoop\":1"), std::string::npos) << room;
    EXPECT_NE(room.find("\"SlotStatus\":[0,3,"), std::string::npos) << room;
    std::string back = text(out_ / "back.json");
    EXPECT_NE(back.find("\"BgmNo\":1,"), std::string::npos) << back;
    // Piece 7 is heard within a refill or two of the click.
    std::vector<uint8_t> frames = ReadFileBytes(wav);
    EXPECT_GT(Loudness(frames, 2900, 3900), 300);
}

}  // namespace
}  // namespace kelvane
