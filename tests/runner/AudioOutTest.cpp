// Sound on the virtual clock: what the headless output has played at each moment, how late
// a sound that starts is heard, and the WAV file of --audio-out.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "audio/StreamingBuffer.h"
#include "engine/LittleEndian.h"
#include "platform/headless/VirtualAudioOutput.h"
#include "platform/headless/WavWriter.h"
#include "support/DemoGameTest.h"
#include "support/RunPlayer.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ReadFileBytes;
using test::RunPlayer;
using test::TempDir;

constexpr size_t kHeader = 44;

// The frames of a 44,100 Hz 16-bit stereo WAV file, after checking its header.
std::vector<uint8_t> WavFrames(const std::filesystem::path& path) {
    std::vector<uint8_t> file = ReadFileBytes(path);
    EXPECT_GE(file.size(), kHeader);
    if (file.size() < kHeader) return {};
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(LoadLe32(&file[4]), file.size() - 8);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(LoadLe16(&file[20]), 1);       // PCM
    EXPECT_EQ(LoadLe16(&file[22]), 2);       // stereo
    EXPECT_EQ(LoadLe32(&file[24]), 44100u);  // frames a second
    EXPECT_EQ(LoadLe32(&file[28]), 176400u);
    EXPECT_EQ(LoadLe16(&file[32]), 4);
    EXPECT_EQ(LoadLe16(&file[34]), 16);
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    EXPECT_EQ(LoadLe32(&file[40]), file.size() - kHeader);
    return {file.begin() + kHeader, file.end()};
}

TEST(VirtualAudioOutputTest, PlaysFortyFourPointOneFramesAVirtualMillisecond) {
    struct Case {
        uint64_t ms;
        uint64_t frames;
    };
    // Whole frames only: 3 ms is 132.3 frames, of which 132 have been played.
    const Case cases[] = {{0, 0},
                          {1, 44},
                          {3, 132},
                          {10, 441},
                          {999, 44055},
                          {1000, 44100},
                          {3'600'000, 158'760'000}};
    for (const Case& c : cases) {
        VirtualAudioOutput output;
        output.CatchUp(c.ms);
        EXPECT_EQ(output.FramesPlayed(), c.frames) << c.ms << " ms";
        output.CatchUp(c.ms / 2);
        EXPECT_EQ(output.FramesPlayed(), c.frames) << "the clock never goes back";
    }
}

// A sound "started" at virtual ms `start`, on a clock of 1 ms ticks: at the start of each
// tick the output catches up, then the tick may start the sound. Returns the first frame
// of the WAV that is heard.
std::optional<size_t> FirstHeardFrame(uint32_t start, uint32_t run_ms, const TempDir& dir) {
    StreamingBuffer buffer(StreamingBuffer::Refill::OnPullingThread);
    bool started = false;
    std::vector<uint8_t> block;
    buffer.SetOnUpdateBuffer([&](uint32_t offset, uint32_t bytes) {
        block.assign(bytes, started ? 0x11 : 0);
        buffer.WriteBlock(offset, block.data(), bytes);
    });
    VirtualAudioOutput output;
    std::filesystem::path path = dir / ("start" + std::to_string(start) + ".wav");
    {
        WavWriter wav(path);
        output.RecordTo(&wav);
        output.SetStream(&buffer);
        buffer.Play();  // the sound starts up before tick 0
        for (uint32_t ms = 0; ms <= run_ms; ++ms) {
            output.CatchUp(ms);
            if (ms == start) started = true;
        }
        output.RecordTo(nullptr);
        wav.Finish();
    }
    std::vector<uint8_t> frames = WavFrames(path);
    EXPECT_EQ(frames.size(), VirtualAudioOutput::FramesAt(run_ms) * 4);
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] != 0) return i / 4;
    }
    return std::nullopt;
}

TEST(VirtualAudioOutputTest, ASoundIsHeardFromTheHalfAfterTheNextRefill) {
    struct Case {
        uint32_t start_ms;
        size_t heard_frame;
    };
    // The halves begin at frames 20480 (464.4 ms), 40960 (928.8 ms), 61440 (1393.2 ms) and
    // 81920 (1857.6 ms). At tick 464 the middle is not yet reached (frame 20462), at tick
    // 465 it is (frame 20506), before the tick's own work.
    const Case cases[] = {{0, 40960}, {464, 40960}, {465, 61440}, {1000, 81920}};
    TempDir dir;
    for (const Case& c : cases) {
        std::optional<size_t> heard = FirstHeardFrame(c.start_ms, 2000, dir);
        ASSERT_TRUE(heard.has_value()) << "started at " << c.start_ms;
        EXPECT_EQ(*heard, c.heard_frame) << "started at " << c.start_ms;
        double latency_ms = *heard / 44.1 - c.start_ms;
        EXPECT_GE(latency_ms, 464.0);
        EXPECT_LE(latency_ms, 929.0);
    }
}

class AudioOutRunTest : public test::DemoGameTest {};

TEST_F(AudioOutRunTest, TheRecordingCoversTheRunAndIsTheSameRunToRun) {
    std::vector<uint8_t> frames[2];
    for (int run = 0; run < 2; ++run) {
        std::filesystem::path wav = out_ / ("run" + std::to_string(run) + ".wav");
        auto result = RunPlayer({"--headless", "--seed", "3", "--tick-ms", "7", "--run-ms", "1000",
                                 "--audio-out", wav.string(), Game()});
        ASSERT_EQ(result.status, 0) << result.err;
        frames[run] = WavFrames(wav);
        EXPECT_FALSE(std::filesystem::exists(wav.string() + ".part"));
    }
    EXPECT_EQ(frames[0].size(), 44100u * 4) << "--run-ms 1000 plays one second";
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(AudioOutRunTest, ARunClosedByItselfIsRecordedToItsLastTick) {
    std::ofstream(out_ / "input.txt") << "30 answer yes\n30 close\n";
    std::filesystem::path wav = out_ / "closed.wav";
    auto result = RunPlayer({"--headless", "--input", (out_ / "input.txt").string(), "--audio-out",
                             wav.string(), Game()});
    ASSERT_EQ(result.status, 0) << result.err;
    // The close is delivered by the tick at 30 ms, the last one.
    EXPECT_EQ(WavFrames(wav).size(), 1323u * 4);
}

TEST_F(AudioOutRunTest, AnUnwritableRecordingIsAnError) {
    auto result = RunPlayer({"--headless", "--run-ms", "10", "--audio-out",
                             (out_ / "missing" / "x.wav").string(), Game()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("x.wav"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace kelvane
