#include "audio/SoundCommands.h"

#include "engine/ScBlock.h"

namespace kelvane {

// Until the mixer exists the commands keep only their recorded state.

void SoundCommands::PlayBGM(int32_t number, int32_t, int32_t) {
    sc_.SetBgmNo(number);
}

void SoundCommands::PlaySE(int32_t, int32_t, int32_t) {}

void SoundCommands::PlayVoice(const std::u16string& path) {
    if (path.empty()) return;
    last_voice_path_ = path;
}

}  // namespace kelvane
