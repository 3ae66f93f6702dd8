// The mixer: sums of the playing sources clipped to -32767..32767, slots that hold a source
// once, slot operations, and mixing while the main thread changes slots and sources.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "TestSounds.h"
#include "audio/OggData.h"
#include "audio/OggPlayer.h"

namespace kelvane {
namespace {

using test::DecodeStereo;
using test::EncodeOgg;
using test::FirstDifference;
using test::kFullScale;
using test::Scaled;
using test::Sine;

constexpr size_t kBufferSize = 35280;  // halves of 4,410 frames
// Samples in one half: 4,410 frames times 2 channels. RenderNext reports a half in bytes, twice
// this, 17,640.
constexpr size_t kHalfSamples = 8820;

const std::vector<uint8_t>& Loud() {  // a full-scale square-ish wave: decodes to the limits
    // As a function-local static, it is encoded on the first call only and then shared by every
    // test and source that loads it.
    static const auto ogg = EncodeOgg(Sine(44100, 2, 44100, 200, 60000), 2, 44100);
    return ogg;
}

const std::vector<uint8_t>& Quiet() {
    static const auto ogg = EncodeOgg(Sine(44100, 2, 44100, 700, 3000), 2, 44100);
    return ogg;
}

TEST(OggPlayer, SumsPlayingSourcesAndClipsToPlusMinus32767) {
    TOggPlayer mixer(kBufferSize, 10);
    TOggData loud1(kBufferSize), loud2(kBufferSize), quiet(kBufferSize), stopped(kBufferSize);
    loud1.LoadFromStream(Loud());
    loud2.LoadFromStream(Loud());
    quiet.LoadFromStream(Quiet());
    stopped.LoadFromStream(Quiet());
    mixer.SetSlot(1, &loud1);
    mixer.SetSlot(3, &loud2);
    mixer.SetSlot(5, &quiet);
    mixer.SetSlot(9, &stopped);  // loaded, never started: adds nothing
    // All three start looping, so each one fills both halves.
    for (int slot : {1, 3, 5}) mixer.StartSlot(slot, true);

    std::vector<int16_t> loud = DecodeStereo(Loud()), soft = DecodeStereo(Quiet());
    std::vector<int16_t> mixed, expected;
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass must fill a whole half. Two passes give 17,640 samples, and all of them are
        // checked below.
        EXPECT_EQ(mixer.RenderNext(), static_cast<int32_t>(kHalfSamples * 2));
        auto half = mixer.CurrentHalf();
        mixed.insert(mixed.end(), half.begin(), half.end());
    }
    for (size_t i = 0; i < mixed.size(); ++i) {
        // Both loud sources decode the same stream from the same start, so their samples match and
        // the sum counts them twice.
        int32_t sum = 2 * Scaled(loud[i], kFullScale) + Scaled(soft[i], kFullScale);
        expected.push_back(static_cast<int16_t>(std::clamp(sum, -32767, 32767)));
    }
    EXPECT_EQ(FirstDifference(mixed, expected), -1);
    // More than 100 samples at each bound shows the sum really overshoots and is clipped, not
    // merely loud.
    EXPECT_EQ(std::count(mixed.begin(), mixed.end(), 32767) > 100, true);
    EXPECT_EQ(std::count(mixed.begin(), mixed.end(), -32767) > 100, true);
    // The lower bound is -32767, not -32768, so the clip is symmetric.
    EXPECT_EQ(std::count(mixed.begin(), mixed.end(), -32768), 0);
}

TEST(OggPlayer, ASourceLivesInOneSlotAndSlotOperationsReachIt) {
    TOggPlayer mixer(kBufferSize, 10);
    TOggData source(kBufferSize);
    source.LoadFromStream(Quiet());
    mixer.SetSlot(1, &source);
    // Putting the source in slot 4 empties slot 1. Slot 4 reads 1: it is loaded but not playing.
    mixer.SetSlot(4, &source);
    EXPECT_EQ(mixer.SlotStatus(1), 0);
    EXPECT_EQ(mixer.SlotStatus(4), 1);

    mixer.SetSlotVolume(4, 0.5f);
    mixer.StartSlot(4, false);
    EXPECT_EQ(mixer.SlotStatus(4), 2);
    mixer.RenderNext();  // heard once, at volume 128
    std::vector<int16_t> whole = DecodeStereo(Quiet()), expected;
    // The expected multiplier is 127 for volume 128, matching volume × 255 / 256 truncated.
    for (size_t i = 0; i < kHalfSamples; ++i) expected.push_back(Scaled(whole[i], 127));
    EXPECT_EQ(FirstDifference(mixer.CurrentHalf(), expected), -1);

    // Empty and out-of-range slots: nothing happens.
    for (int slot : {0, 1, -1, 10}) {
        // Slot 0 was never set, slot 1 was emptied by the move, and -1 and 10 lie outside the ten
        // slots. Each call must do nothing and read status 0.
        mixer.StartSlot(slot, true);
        mixer.StopSlot(slot);
        mixer.SetSlotVolume(slot, 0);
        EXPECT_EQ(mixer.SlotStatus(slot), 0);
    }
    // Out-of-range SetSlot must not take the source out of slot 4, which still plays once (status
    // 2).
    mixer.SetSlot(-1, &source);
    mixer.SetSlot(10, &source);
    EXPECT_EQ(mixer.SlotStatus(4), 2);

    // StopAll stops without emptying. The slot reads 1, and the next half is all zeros.
    mixer.StopAll();
    EXPECT_EQ(mixer.SlotStatus(4), 1);
    mixer.RenderNext();
    EXPECT_EQ(FirstDifference(mixer.CurrentHalf(), std::vector<int16_t>(kHalfSamples, 0)), -1);

    mixer.SetSlot(4, nullptr);
    EXPECT_EQ(mixer.SlotStatus(4), 0);
}

TEST(OggPlayer, MixesWhileTheMainThreadReloadsStopsAndMovesSources) {
    TOggPlayer mixer(kBufferSize, 10);
    TOggData music(kBufferSize), voice(kBufferSize);
    std::atomic<bool> done{false};
    std::atomic<int> passes{0};
    std::thread refill([&] {
        while (!done) {
            mixer.RenderNext();
            ++passes;
        }
    });
    // On the last round, i = 39: there is no StopAll (39 % 3 == 0), music loops in slot 1, and the
    // odd round moves the voice to slot 5. That leaves slot 6 empty, which the checks below
    // expect.
    for (int i = 0; i < 40; ++i) {
        music.LoadFromStream(i % 2 ? Loud() : Quiet());
        mixer.SetSlot(1, &music);
        mixer.StartSlot(1, true);
        voice.LoadFromStream(Quiet());
        mixer.SetSlot(i % 2 ? 5 : 6, &voice);
        mixer.StartSlot(i % 2 ? 5 : 6, false);
        music.SeekTime(0.3);
        mixer.SetSlotVolume(1, 0.7f);
        if (i % 3 == 1) mixer.StopAll();
    }
    while (passes < 20) std::this_thread::yield();
    done = true;
    refill.join();
    EXPECT_EQ(mixer.SlotStatus(1), 3);
    EXPECT_EQ(mixer.SlotStatus(6), 0);
}

}  // namespace
}  // namespace kelvane
