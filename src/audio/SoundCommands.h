#pragma once

// The engine's sound commands: music, the two effect channels and voices.

#include <cstdint>
#include <string>

namespace kelvane {

class ScBlock;

class SoundCommands {
public:
    explicit SoundCommands(ScBlock& sc) : sc_(sc) {}

    // Music `number` (0 stops every sound); records it in BgmNo.
    void PlayBGM(int32_t number, int32_t loop, int32_t third);
    // Effect `number` on channel 1 or 2 (0 stops the channel).
    void PlaySE(int32_t channel, int32_t number, int32_t loop);
    // Plays the voice file at `path` (relative to the game folder); empty does nothing.
    void PlayVoice(const std::u16string& path);

    // The last voice path asked for, shown by the debug window as "PV:" + path.
    const std::u16string& LastVoicePath() const { return last_voice_path_; }

private:
    ScBlock& sc_;
    std::u16string last_voice_path_;
};

}  // namespace kelvane
