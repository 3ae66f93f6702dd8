// A sound source: decoding from memory, the loop table, the end of a play, volume, seeking,
// damaged files and other sample rates. Decoded samples are compared with what plain
// libvorbisfile gives for the same file, at the source's volume.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSounds.h"
#include "audio/OggData.h"

namespace kelvane {
namespace {

using test::DecodeStereo;
using test::EncodeOgg;
using test::FirstDifference;
using test::kFullScale;
using test::Scaled;
using test::Sine;
using test::WithLoopHeader;

// Halves of 4,410 frames (0.1 s), so block starts fall on round times.
constexpr size_t kBufferSize = 35280;
// kHalfSamples counts int16 samples (4,410 frames × 2 channels) and kHalfBytes counts their bytes;
// kBufferSize holds two halves.
constexpr size_t kHalfSamples = 8820;
constexpr int32_t kHalfBytes = 17640;

const std::vector<uint8_t>& StereoSecond() {
    // Function-local statics encode each test sound once and share it between tests.
    static const auto ogg = EncodeOgg(Sine(44100, 2, 44100, 440, 12000), 2, 44100);
    return ogg;
}

const std::vector<uint8_t>& StereoQuarter() {  // 11,025 frames: ends inside the third half
    static const auto ogg = EncodeOgg(Sine(11025, 2, 44100, 330, 12000), 2, 44100);
    return ogg;
}

const std::vector<uint8_t>& MonoQuarter() {
    static const auto ogg = EncodeOgg(Sine(11025, 1, 44100, 550, 12000), 1, 44100);
    return ogg;
}

// Applies Scaled with volume v to each sample, giving what the source outputs at that volume.
std::vector<int16_t> AtScale(std::span<const int16_t> pcm, int v) {
    std::vector<int16_t> out;
    for (int16_t s : pcm) out.push_back(Scaled(s, v));
    return out;
}

// Frames [from, to) of interleaved stereo.
std::span<const int16_t> Frames(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    // Stereo interleaving puts frame f at sample 2f, so frames 4410 to 8820 are samples 8820 to
    // 17640.
    return std::span<const int16_t>(pcm).subspan(from * 2, (to - from) * 2);
}

// Renders `halves` halves, returning the samples and each half's result.
std::vector<int16_t> Render(TOggData& source, int halves, std::vector<int32_t>* results = nullptr) {
    std::vector<int16_t> out;
    for (int i = 0; i < halves; ++i) {
        // LastHalf is read after each RenderHalf, so out gets every whole half even when the
        // result reports fewer bytes.
        int32_t result = source.RenderHalf();
        if (results) results->push_back(result);
        auto half = source.LastHalf();
        out.insert(out.end(), half.begin(), half.end());
    }
    return out;
}

TEST(OggData, PlaysFromItsStartAndEndsInsideABlockWithSilence) {
    TLoopTable no_loops{};
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const std::vector<uint8_t>& ogg;
    } cases[] = {
        {"plain stereo", StereoQuarter(), StereoQuarter()},
        {"stereo behind an empty loop header", WithLoopHeader(StereoQuarter(), no_loops),
         StereoQuarter()},
        {"mono, both sides the same", MonoQuarter(), MonoQuarter()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expectation is the decoded stereo at full scale, padded with zeros to three halves.
        // The sound ends at frame 11025, inside the third half (frames 8820 to 13230).
        std::vector<int16_t> expected = AtScale(DecodeStereo(c.ogg), kFullScale);
        ASSERT_EQ(expected.size(), 11025u * 2);
        expected.resize(3 * kHalfSamples, 0);  // the rest of the last block is silence

        TOggData source(kBufferSize);
        EXPECT_EQ(source.RenderHalf(), 0);
        EXPECT_TRUE(source.LastHalf().empty()) << "no sound buffer before a file";
        source.LoadFromStream(c.file);
        // Status is 1 after a load, 2 while playing, and back to 1 at the end of a play that does
        // not loop.
        EXPECT_EQ(source.Status(), 1);
        source.Start(false);
        EXPECT_EQ(source.Status(), 2);
        std::vector<int32_t> results;
        std::vector<int16_t> played = Render(source, 3, &results);
        EXPECT_EQ(FirstDifference(played, expected), -1);
        // The last result counts only the real bytes: 11025 × 4 − 2 × 17640 = 8820, half of a full
        // block.
        EXPECT_EQ(results,
                  (std::vector<int32_t>{kHalfBytes, kHalfBytes, 11025 * 4 - 2 * kHalfBytes}));
        EXPECT_EQ(source.Status(), 1);

        // Stopped: nothing more; the half switched to still holds the second block.
        EXPECT_EQ(source.RenderHalf(), 0);
        EXPECT_EQ(FirstDifference(source.LastHalf(), Frames(expected, 4410, 8820)), -1);

        // The end rewound it to 0.001 s.
        source.Start(false);
        Render(source, 1);
        auto from_rewind = AtScale(DecodeStereo(c.ogg, 0.001), kFullScale);
        EXPECT_EQ(FirstDifference(source.LastHalf(), Frames(from_rewind, 0, 4410)), -1);
    }
}

TEST(OggData, RepeatCountTwoJumpsTwiceEachPassOfTheFile) {
    // One second of sound; at 0.55 s jump back to 0.25 s, twice, then run on to the end,
    // loop to 0.001 s (frame 44) and do the same again.
    TLoopTable table{};
    // Table slot 3 holds the jump target 0.25 s, the trigger 0.55 s and the count 2.
    table[3] = {0.25f, 0.55f, 2};
    TOggData source(kBufferSize);
    source.LoadFromStream(WithLoopHeader(StereoSecond(), table));
    source.Start(true);
    // 45 halves (198,450 frames) cover the first two passes (141,076 frames) and end partway
    // through the third, so expected is cut to match.
    std::vector<int16_t> played = Render(source, 45);

    std::vector<int16_t> whole = AtScale(DecodeStereo(StereoSecond()), kFullScale);
    ASSERT_EQ(whole.size(), 44100u * 2);
    // jump = 0.25 s × 44100 = 11025 frames and trigger = 0.55 s × 44100 = 24255 frames.
    const size_t jump = 11025, trigger = 24255;
    std::vector<std::pair<size_t, size_t>> segments = {
        {0, trigger}, {jump, trigger}, {jump, 44100}};
    for (int pass = 0; pass < 2; ++pass) {
        segments.insert(segments.end(), {{44, trigger}, {jump, trigger}, {jump, 44100}});
    }
    std::vector<int16_t> expected;
    for (auto [from, to] : segments) {
        auto part = Frames(whole, from, to);
        expected.insert(expected.end(), part.begin(), part.end());
    }
    expected.resize(played.size());
    EXPECT_EQ(FirstDifference(played, expected), -1);
    // After Start(true) the status reads 3, not the 2 that Start(false) gives.
    EXPECT_EQ(source.Status(), 3);
}

TEST(OggData, ATriggerInsideABlockSplitsItAtARoundedWholeFrame) {
    // The first block starts at 0 s; the trigger lies `bytes` into it.
    struct Case {
        double bytes;
        size_t frames;
    } cases[] = {{1235.6, 309}, {1234.6, 308}, {17640.0, 4410}};
    std::vector<int16_t> whole = AtScale(DecodeStereo(StereoSecond()), kFullScale);
    std::vector<int16_t> after_jump = AtScale(DecodeStereo(StereoSecond(), 0.5), kFullScale);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TLoopTable table{};
        // 176400 bytes a second (44100 frames × 4 bytes) turns the byte offset into the trigger
        // time; the jump target is 0.5 s, with count 1.
        table[0] = {0.5f, static_cast<float>(c.bytes / 176400.0), 1};
        TOggData source(kBufferSize);
        source.LoadFromStream(WithLoopHeader(StereoSecond(), table));
        source.Start(false);
        EXPECT_EQ(source.RenderHalf(), kHalfBytes);

        // The half holds the frames up to the trigger, then sound from 0.5 s for the rest of the
        // 4,410 frames.
        std::vector<int16_t> expected(whole.begin(), whole.begin() + c.frames * 2);
        expected.insert(expected.end(), after_jump.begin(),
                        after_jump.begin() + (4410 - c.frames) * 2);
        EXPECT_EQ(FirstDifference(source.LastHalf(), expected), -1);
    }
}

TEST(OggData, AStreamEndingBeforeItsTriggerIsSilentAfterTheEnd) {
    // The trigger at 0.3 s lies past the end (0.25 s) of a single play.
    TLoopTable table{};
    // The entry has count -1 and a trigger that the play never reaches, so the output must match a
    // plain play.
    table[0] = {0.0f, 0.3f, -1};
    TOggData source(kBufferSize);
    source.LoadFromStream(WithLoopHeader(StereoQuarter(), table));
    source.Start(false);
    std::vector<int32_t> results;
    std::vector<int16_t> played = Render(source, 3, &results);
    std::vector<int16_t> expected = AtScale(DecodeStereo(StereoQuarter()), kFullScale);
    expected.resize(3 * kHalfSamples, 0);
    EXPECT_EQ(FirstDifference(played, expected), -1);
    EXPECT_EQ(results.back(), 11025 * 4 - 2 * kHalfBytes);
    EXPECT_EQ(source.Status(), 1);
}

TEST(OggData, VolumeScalesEverySampleAndZeroKeepsPlaying) {
    struct Case {
        float fraction;
        int v;  // (255 x round-half-even(fraction x 255)) div 256
    } cases[] = {{1.0f, 254}, {0.7f, 177}, {0.5f, 127}, {0.0f, 0}, {1.5f, 254}, {-1.0f, 0}};
    // The source is decoded at raw scale here because each case scales by its own v; 1.5 clamps
    // like 1.0, and -1.0 like 0.
    std::vector<int16_t> whole = DecodeStereo(StereoSecond());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        TOggData source(kBufferSize);
        source.LoadFromStream(StereoSecond());
        source.SetVolume(c.fraction);
        source.Start(false);
        EXPECT_EQ(source.RenderHalf(), kHalfBytes);
        auto expected = AtScale(Frames(whole, 0, 4410), c.v);
        EXPECT_EQ(FirstDifference(source.LastHalf(), expected), -1);
        // Volume 0 still plays: the status stays 2 and the half is full length.
        EXPECT_EQ(source.Status(), 2);
    }
}

TEST(OggData, SeekTimeKeepsWithinTheStreamAndSkipsMovesUnderAMillisecond) {
    struct Case {
        std::vector<double> seeks;
        double expected_start;
    } cases[] = {
        {{0}, 0.001}, {{-5}, 0.001}, {{0.5}, 0.5}, {{0, 0.0015}, 0.001}, {{0.5, 0.0015}, 0.0015},
    };
    for (const Case& c : cases) {
        // Each seek clamps into the stream with 0.001 s as the earliest start. A move of under
        // 0.001 s is skipped, so 0 then 0.0015 stays at 0.001, while 0.5 then 0.0015 moves.
        SCOPED_TRACE(c.seeks.back());
        TOggData source(kBufferSize);
        source.LoadFromStream(StereoSecond());
        for (double seconds : c.seeks) source.SeekTime(seconds);
        source.Start(false);
        source.RenderHalf();
        auto expected = AtScale(DecodeStereo(StereoSecond(), c.expected_start), kFullScale);
        EXPECT_EQ(FirstDifference(source.LastHalf(), Frames(expected, 0, 4410)), -1);
    }
}

TEST(OggData, StopRewindStopsRewindsAndSilencesTheHalves) {
    TOggData source(kBufferSize);
    source.LoadFromStream(StereoSecond());
    source.Start(true);
    Render(source, 3);
    // StopRewind after three looping halves gives status 1, no bytes and a silent half, and the
    // next start begins again from 0.001 s.
    source.StopRewind();
    EXPECT_EQ(source.Status(), 1);
    EXPECT_EQ(source.RenderHalf(), 0);
    EXPECT_EQ(FirstDifference(source.LastHalf(), std::vector<int16_t>(kHalfSamples, 0)), -1);
    source.Start(false);
    source.RenderHalf();
    auto expected = AtScale(DecodeStereo(StereoSecond(), 0.001), kFullScale);
    EXPECT_EQ(FirstDifference(source.LastHalf(), Frames(expected, 0, 4410)), -1);
}

TEST(OggData, AFileThatCannotBeDecodedThrowsAndLeavesNothingOpen) {
    std::vector<uint8_t> noise(5000);
    // Byte noise comes from a multiply and shift, so every run gets the same bytes.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 >> 3);
    TLoopTable table{};
    const std::vector<uint8_t>& ogg = StereoSecond();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"noise", noise},
        {"loop header and noise", WithLoopHeader(noise, table)},
        {"cut inside the headers", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOggData source(kBufferSize);
        // A source is already playing before each failed load, which must still leave status 0 and
        // no more output.
        source.LoadFromStream(StereoSecond());
        source.Start(true);
        EXPECT_THROW(source.LoadFromStream(c.bytes), SoundFileError);
        EXPECT_EQ(source.Status(), 0);
        EXPECT_EQ(source.RenderHalf(), 0);
    }
}

TEST(OggData, LoadFromFileSkipsAMissingFileAndNamesADamagedOne) {
    // The folder lives under the gtest temp directory and is removed at the end.
    auto folder = std::filesystem::path(testing::TempDir()) / "kelvane_ogg_data_test";
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, std::span<const uint8_t> bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return folder / name;
    };
    auto good = write("M01.ogg", StereoQuarter());
    std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'o', 'g', 'g'};
    auto bad = write("M02.ogg", text);

    TOggData source(kBufferSize);
    EXPECT_TRUE(source.LoadFromFile(good));
    source.Start(true);
    // A missing file returns false and leaves the playing source alone.
    EXPECT_FALSE(source.LoadFromFile(folder / "M03.ogg"));
    EXPECT_EQ(source.Status(), 3);  // untouched

    try {
        source.LoadFromFile(bad);
        ADD_FAILURE() << "no error";
    } catch (const SoundFileError& error) {
        std::string message = error.what();
        // The message carries the Japanese read-failure text and the file's path.
        EXPECT_NE(message.find("ファイルの読み込みに失敗"), std::string::npos) << message;
        EXPECT_NE(message.find(bad.string()), std::string::npos) << message;
    }
    EXPECT_EQ(source.Status(), 0);
    // The folder exists but cannot be read as a file, which is an error rather than a skip.
    EXPECT_THROW(source.LoadFromFile(folder), SoundFileError);  // exists, is no file
    std::filesystem::remove_all(folder);
}

// Zero crossings per channel: about twice the frequency per second of sound.
int Crossings(std::span<const int16_t> stereo, int channel) {
    int crossings = 0;
    // Compares each sample with the same channel's previous sample, two slots back.
    for (size_t i = channel + 2; i < stereo.size(); i += 2) {
        if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++crossings;
    }
    return crossings;
}

TEST(OggData, OtherRatesAndChannelCountsPlayAt44100HzStereo) {
    struct Case {
        int rate, channels;
    } cases[] = {{22050, 1}, {48000, 2}, {32000, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        // One second of a 441 Hz sine.
        TOggData source(kBufferSize);
        // A 441 Hz sine gives 882 crossings a second in each output channel; mono and six-channel
        // input still come out as two channels.
        source.LoadFromStream(
            EncodeOgg(Sine(c.rate, c.channels, c.rate, 441, 8000), c.channels, c.rate));
        source.Start(false);
        std::vector<int32_t> results;
        // Twelve halves are 52,920 frames, more than the 44,100 of one second at 44100 Hz.
        std::vector<int16_t> played = Render(source, 12, &results);
        int32_t bytes = 0;
        // max keeps any negative result from reducing the total.
        for (int32_t r : results) bytes += std::max(r, 0);
        EXPECT_NEAR(bytes / 4, 44100, 100);
        EXPECT_EQ(source.Status(), 1);
        // Samples past the real bytes (2 bytes each) are cut before counting crossings.
        played.resize(bytes / 2);
        EXPECT_NEAR(Crossings(played, 0), 882, 6);
        EXPECT_NEAR(Crossings(played, 1), 882, 6);
    }
}

TEST(OggData, ALoopingStreamWithoutSamplesStops) {
    struct Case {
        int frames;
        int32_t bytes;
    } cases[] = {{0, 0}, {20, 80}};  // 20 frames end before the 0.001 s it loops back to
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        TOggData source(kBufferSize);
        // Zero frames, or 20 frames (80 bytes, ending before frame 44), leave nothing to loop back
        // to, so a looping start ends within one half.
        source.LoadFromStream(EncodeOgg(Sine(c.frames, 2, 44100, 440, 8000), 2, 44100));
        source.Start(true);
        EXPECT_EQ(source.RenderHalf(), c.bytes);
        EXPECT_EQ(source.Status(), 1);
    }
}

}  // namespace
}  // namespace kelvane
