#pragma once

// The engine's side of sound: the mixer, the music, effect and voice sources, the streaming
// buffer the output plays, and the three commands (music, the two effect channels, voices).

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "audio/OggData.h"
#include "audio/OggPlayer.h"
#include "audio/StreamingBuffer.h"

namespace kelvane {

class GameFolder;
class Platform;
class ScBlock;
class SysBlock;

class SoundCommands {
public:
    static constexpr size_t kBufferSize = StreamingBuffer::kSize;
    static constexpr int kSlotCount = 10;
    static constexpr int kBgmSlot = 1;
    static constexpr int kSe1Slot = 3;
    static constexpr int kSe2Slot = 4;
    static constexpr int kVoiceSlot = 5;

    SoundCommands(ScBlock& sc, const SysBlock& sys, const GameFolder& folder, Platform& platform);
    ~SoundCommands();

    // Creates the streaming buffer, makes it ask the mixer for every half, and hands it to
    // the platform's output: from now on the output plays what the commands start.
    void StartUp();
    // Stops the output and ends the buffer's refill before anything it uses goes away.
    void ShutDown();

    // Music `number` (0 stops every sound); records it, and whether it loops, for saves.
    void PlayBGM(int32_t number, int32_t loop, int32_t third);
    // Effect `number` on channel 1 or 2 (0 stops the channel; only loop 1 loops); records a
    // looping effect for saves and clears the record for a stop or a one-shot.
    void PlaySE(int32_t channel, int32_t number, int32_t loop);
    // Plays the voice file at `path` (relative to the game folder); empty does nothing.
    // Every path asked for reaches the voice listener first, found or not.
    void PlayVoice(const std::u16string& path);
    void SetVoiceListener(std::function<void(const std::u16string&)> listener) {
        voice_listener_ = std::move(listener);
    }

    // The volume of what plays in `slot` (nothing for an empty slot); the next command for
    // that channel takes its volume from the settings again.
    void SetSlotVolume(int slot, float fraction) { mixer_.SetSlotVolume(slot, fraction); }

    // The mixer's slot states: 0 empty, 1 stopped, 2 playing once, 3 looping.
    int SlotStatus(int slot) const { return mixer_.SlotStatus(slot); }
    // True while the voice slot plays.
    bool VoicePlaying() const;

    // The last voice path asked for, shown by the debug window as "PV:" + path.
    const std::u16string& LastVoicePath() const { return last_voice_path_; }

private:
    // Loads the file at `relative` into `source` with the volume `percent` and puts it into
    // `slot`; false when the file is missing (what plays goes on) or cannot be decoded (the
    // error is shown once and the source stays silent).
    bool Load(TOggData& source, int slot, const std::string& relative, int32_t percent);

    ScBlock& sc_;
    const SysBlock& sys_;
    const GameFolder& folder_;
    Platform& platform_;
    TOggPlayer mixer_{kBufferSize, kSlotCount};
    TOggData bgm_source_{kBufferSize};
    TOggData se1_source_{kBufferSize};
    TOggData se2_source_{kBufferSize};
    TOggData voice_source_{kBufferSize};
    // Last, so that it and its refill thread go first.
    std::unique_ptr<StreamingBuffer> stream_wave_;
    std::set<std::string> reported_;  // files whose decoding error was shown
    std::u16string last_voice_path_;
    std::function<void(const std::u16string&)> voice_listener_;
};

}  // namespace kelvane
