// The sound commands in a running game: files found by name in any letter case, what they
// record for saves, missing and undecodable files, the voice and the auto-advance clock, and
// what the headless output plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <filesystem>

#include "TestSounds.h"
#include "support/RunPlayer.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ScriptGame;

// A short stereo tone of `seconds`, 44,100 Hz.
std::vector<uint8_t> Tone(double seconds, double hz = 440) {
    // There are seconds × 44,100 stereo frames. Tone(3) has 132,300.
    std::vector<int16_t> pcm = test::Sine(static_cast<int>(seconds * 44100), 2, 44100, hz, 8000);
    return test::EncodeOgg(pcm, 2, 44100);
}

void AddFile(const ScriptGame& game, const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::filesystem::path path = game.Dir() / relative;
    // A fresh game folder has no Sound or VOICE directory, so the parent is created first.
    std::filesystem::create_directories(path.parent_path());
    test::WriteFileBytes(path, bytes);
}

std::array<int, 10> Slots(ScriptGame& game) {
    std::array<int, 10> slots{};
    // This reads the status of each of the mixer's ten slots through the running session's engine.
    for (int i = 0; i < 10; ++i) slots[i] = game.Session().GetEngine().Sound().SlotStatus(i);
    return slots;
}

TEST(SoundCommandsTest, CommandsPlayTheirFilesAndRecordWhatASaveRestores) {
    ScriptGame game({{1, R"(
        bgm 1 1
        se 2 3 1                ; loops: recorded
        se 1 7 2                ; only 1 loops: plays once, not recorded
        se 3 7 1                ; no such channel
        wait 0
        bgm 5 1                 ; no file: recorded, the music goes on
        wait 0
        se 2 0
        wait 0
        bgm 0
        wait 0
        end
    )"}});
    AddFile(game, "Sound/M01.ogg", Tone(3));
    AddFile(game, "Sound/s03.OGG", Tone(3, 660));  // found in any letter case
    AddFile(game, "Sound/S07.ogg", Tone(3, 880));
    game.Start();
    game.Tick();
    const ScBlock& sc = game.State().sc;
    // The task code is forced back to script so that one Tick runs the script on past the next
    // `wait 0`.
    auto next = [&] {
        game.State().TaskCode = kTaskScript;
        game.Tick();
    };
    // Music loops in slot 1. Effect channel 1 plays once in slot 3 and channel 2 loops in slot 4,
    // so channel n sits in slot n + 2.
    EXPECT_EQ(Slots(game), (std::array<int, 10>{0, 3, 0, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sc.BgmNo(), 1);
    EXPECT_EQ(sc.BgmLoop(), 1);
    EXPECT_EQ(sc.SeNo(1), 0);
    EXPECT_EQ(sc.SeNo(2), 3);
    EXPECT_EQ(sc.SeLoop(2), 1);
    next();
    EXPECT_EQ(sc.BgmNo(), 5);
    // Slot 1 still loops music 1, because no file replaced it.
    EXPECT_EQ(Slots(game)[1], 3);
    next();
    // Stopping channel 2 leaves its source loaded in slot 4 (status 1) and clears both recorded
    // fields.
    EXPECT_EQ(Slots(game)[4], 1);
    EXPECT_EQ(sc.SeNo(2), 0);
    EXPECT_EQ(sc.SeLoop(2), 0);
    next();
    // `bgm 0` stops slot 1 without emptying it, and the one-shot effect in slot 3 has ended, so
    // both read 1.
    EXPECT_EQ(Slots(game), (std::array<int, 10>{0, 1, 0, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sc.BgmNo(), 0);
    EXPECT_EQ(sc.BgmLoop(), 0);
}

TEST(SoundCommandsTest, AnUndecodableFileIsReportedOnceAndTheGameGoesOn) {
    ScriptGame game({{1, "bgm 2 1\nwait 0\nbgm 2 1\nse 1 3\nsc[1] = 1\nwait 0\nend\n"}});
    AddFile(game, "Sound/M02.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
    // A directory under the sound's name makes the effect's open fail.
    std::filesystem::create_directories(game.Dir() / "Sound" / "S03.ogg");
    game.Start();
    testing::internal::CaptureStderr();
    game.Tick();
    game.State().TaskCode = kTaskScript;
    game.Tick();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.State().sc.ScVar(1), 1);
    // No music was loaded, so slot 1 stays empty.
    EXPECT_EQ(Slots(game)[1], 0);
    EXPECT_TRUE(game.Session().Platform().ErrorReported());
    // M02.ogg is asked for twice, but each name must appear exactly once in the captured error
    // text.
    for (const char* name : {"M02.ogg", "S03.ogg"}) {
        size_t first = err.find(name);
        ASSERT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find(name, first + 1), std::string::npos) << err;
    }
}

// The auto-advance pause counts only time without a voice.
TEST(SoundCommandsTest, AVoiceHoldsTheAutoClockUntilItEnds) {
    ScriptGame game({{1, "msg \"a\" voice \"v1\"\nwait 0\nend\n"}});
    AddFile(game, "VOICE/v1.ogg", Tone(0.5));
    HeadlessSession& session = game.Start();
    game.State().sys.SetTextSpeed(3);
    // The 0.5 s voice is still playing (slot 5, status 2), so the auto clock has not moved.
    session.RunUntil(300);
    EXPECT_EQ(game.State().TaskCode, kTaskWaitMessage);
    EXPECT_EQ(Slots(game)[5], 2);
    EXPECT_EQ(game.State().msg.AutoClock, 0);
    session.RunUntil(3000);
    EXPECT_EQ(Slots(game)[5], 1);
    // Once the voice has ended (status 1), the clock counts on.
    EXPECT_GT(game.State().msg.AutoClock, 1000);
}

// The output plays the ring on the virtual clock: the music asked for at 3 ms is mixed into
// the first half refilled after it, which plays from 0.929 s on, at the music volume 70.
TEST(SoundCommandsTest, TheHeadlessOutputPlaysTheMusicFromTheNextHalfAtItsVolume) {
    ScriptGame game({{1, "bgm 1 0\nwait 0\nend\n"}});
    std::vector<uint8_t> music = Tone(2);
    AddFile(game, "Sound/M01.ogg", music);
    test::TempDir out;
    auto result = test::RunPlayer({"--headless", "--run-ms", "1500", "--audio-out",
                                   (out / "a.wav").string(), game.Dir().string()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<uint8_t> wav = test::ReadFileBytes(out / "a.wav");
    // The file is a 44-byte header plus 66,150 frames of 4 bytes, which is 1.5 s at 44,100 Hz,
    // matching --run-ms 1500.
    ASSERT_EQ(wav.size(), 44u + 66150u * 4);
    std::vector<int16_t> samples((wav.size() - 44) / 2);
    std::memcpy(samples.data(), wav.data() + 44, wav.size() - 44);
    // A half is 20,480 frames, about 464 ms. The half refilled at 464 ms plays from frame 40,960,
    // which is 0.929 s, and all earlier samples must be silent.
    constexpr size_t kHeard = 40960 * 2;  // the first sample of the first refilled half
    for (size_t i = 0; i < kHeard; ++i) ASSERT_EQ(samples[i], 0) << "sample " << i;
    std::vector<int16_t> decoded = test::DecodeStereo(music);
    // 70 × 255 = 17,850, and / 100 gives 178. Then 178 × 255 = 45,390, and / 256 gives 177.
    const int v = 70 * 255 / 100 * 255 / 256;  // source volume 178 (rounded), scale 177
    ASSERT_EQ(v, 177);
    // From the first refilled half on, the output equals the music from its start at multiplier
    // 177. The 2 s tone outlasts the remaining 0.571 s.
    for (size_t i = 0; i < samples.size() - kHeard; ++i) {
        ASSERT_EQ(samples[kHeard + i], test::Scaled(decoded[i], v)) << "sample " << i;
    }
}

// Music, an effect and a voice sum in the halves after their commands, each at its volume;
// stopping the music stops everything from the next refilled half on.
TEST(SoundCommandsTest, MusicEffectAndVoiceMixFromTheirHalvesOnAndStopTogether) {
    ScriptGame game({{1, R"(
        bgm 1 0                 ; 3 ms: mixed into the half refilled at 464 ms
        wait 600
        se 1 2 0                ; 606 ms: into the half refilled at 929 ms
        msg "a" voice "v1"
        bgm 0                   ; after the click at 1500 ms: silent from the refill at 1857 ms
        wait 0
        end
    )"}});
    std::vector<uint8_t> music = Tone(3, 440), effect = Tone(2, 660);
    // This is a mono voice of 66,150 frames, 1.5 s. Its expected samples come from DecodeStereo,
    // like the others.
    std::vector<int16_t> voice_pcm = test::Sine(66150, 1, 44100, 330, 9000);
    std::vector<uint8_t> voice = test::EncodeOgg(voice_pcm, 1, 44100);
    AddFile(game, "Sound/M01.ogg", music);
    AddFile(game, "Sound/S02.ogg", effect);
    AddFile(game, "VOICE/v1.ogg", voice);
    test::TempDir out;
    // A click at 1500 ms lets the message end, so `bgm 0` runs after that time.
    std::ofstream(out / "input.txt") << "1500 click 10 10\n";
    auto result = test::RunPlayer({"--headless", "--run-ms", "2800", "--input",
                                   (out / "input.txt").string(), "--audio-out",
                                   (out / "a.wav").string(), game.Dir().string()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<uint8_t> wav = test::ReadFileBytes(out / "a.wav");
    // 123,480 frames of 4 bytes is 2.8 s at 44,100 Hz, matching --run-ms 2800.
    ASSERT_EQ(wav.size(), 44u + 123480u * 4);
    std::vector<int16_t> got((wav.size() - 44) / 2);
    std::memcpy(got.data(), wav.data() + 44, wav.size() - 44);

    std::vector<int16_t> m = test::DecodeStereo(music), e = test::DecodeStereo(effect),
                         v = test::DecodeStereo(voice);
    constexpr size_t kHalf = 20480 * 2;  // samples of one half
    // A sample past a source's end counts as silence.
    auto at = [](const std::vector<int16_t>& d, size_t i) { return i < d.size() ? d[i] : 0; };
    for (size_t i = 0; i < got.size(); ++i) {
        int expected = 0;
        // A half refilled at k × 464 ms plays from half k + 1. So music asked for at 3 ms starts
        // at half 2, and the effect and voice start at half 3. Everything stops at half 5, which
        // the refill at 1857 ms wrote silent.
        if (i >= 2 * kHalf && i < 5 * kHalf) expected += test::Scaled(at(m, i - 2 * kHalf), 177);
        if (i >= 3 * kHalf && i < 5 * kHalf) {
            // The effect and voice are at full scale, and only the music uses 177.
            expected += test::Scaled(at(e, i - 3 * kHalf), test::kFullScale);
            expected += test::Scaled(at(v, i - 3 * kHalf), test::kFullScale);
        }
        // The expected sum is clipped to ±32767 as the mixer does, though three sources at these
        // amplitudes might stay within range.
        expected = std::clamp(expected, -32767, 32767);
        ASSERT_EQ(got[i], expected) << "sample " << i << ", half " << i / kHalf;
    }
}

}  // namespace
}  // namespace kelvane
