#pragma once

// The headless sound output: plays the stream on the virtual clock. It starts at frame 0
// when the sound starts up, before tick 0, and plays 44.1 frames per virtual millisecond:
// e ms after the start, frames 0 .. floor(e * 441 / 10) - 1 have been played. The runner
// catches it up at the start of every tick; what it plays can be recorded as a WAV file.
// Without a stream it plays silence.

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace kelvane {

class WavWriter;

class VirtualAudioOutput final : public AudioOutput {
public:
    static constexpr uint32_t kFrameBytes = 4;

    // Frames played `ms` virtual milliseconds after the start.
    static constexpr uint64_t FramesAt(uint64_t ms) { return ms * 441 / 10; }

    AudioPace Pace() const override { return AudioPace::VirtualClock; }
    void SetStream(AudioStream* stream) override { stream_ = stream; }

    // Plays every frame due `ms` after the start (never goes back), appending it to the
    // recording.
    void CatchUp(uint64_t ms);
    // Records everything played from now on into `wav` (null stops recording).
    void RecordTo(WavWriter* wav) { wav_ = wav; }

    uint64_t FramesPlayed() const { return played_; }

private:
    AudioStream* stream_ = nullptr;
    WavWriter* wav_ = nullptr;
    uint64_t played_ = 0;
    std::vector<uint8_t> chunk_;
};

}  // namespace kelvane
