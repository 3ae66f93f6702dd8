/*
 * Carries out the engine's sound commands. Each command resolves a file under the game folder,
 * loads it into its fixed source, puts that source into its mixer slot and starts it. Music and
 * looping effects are also recorded in the ScBlock. StartUp ties the mixer to a StreamingBuffer
 * whose refill renders one mixed half per request, and ShutDown undoes that before the sources go
 * away.
 */
#include "audio/SoundCommands.h"

#include <string>
#include <system_error>

#include "engine/GameFolder.h"
#include "engine/ScBlock.h"
#include "engine/SysBlock.h"
#include "platform/Platform.h"
#include "text/Utf.h"

namespace kelvane {
namespace {

// "Sound\M01.ogg", "Sound\S12.ogg": one "0" before numbers below 10.
std::string NumberedPath(char kind, int32_t number) {
    // No padding beyond two digits: number 100 gives M100.
    return std::string("Sound\\") + kind + (number < 10 ? "0" : "") + std::to_string(number) +
           ".ogg";
}

}  // namespace

SoundCommands::SoundCommands(ScBlock& sc, const SysBlock& sys, const GameFolder& folder,
                             Platform& platform)
    : sc_(sc), sys_(sys), folder_(folder), platform_(platform) {}

SoundCommands::~SoundCommands() {
    ShutDown();
}

void SoundCommands::StartUp() {
    AudioOutput& output = platform_.Audio();
    stream_wave_ = std::make_unique<StreamingBuffer>(StreamingBuffer::RefillFor(output.Pace()));
    // The buffer itself, not stream_wave_: ShutDown empties that pointer before the buffer's
    // end waits for a refill still running on its thread.
    StreamingBuffer* const stream = stream_wave_.get();
    // The refill is set before Play, whose start notification already requests the second half;
    // with a pulling-thread refill that request is served inside Play.
    stream->SetOnUpdateBuffer([this, stream](uint32_t offset, uint32_t bytes) {
        mixer_.RenderNext();
        // The mixer's half and the ring's half are both kSize/2 bytes, because the mixer is built
        // with kBufferSize.
        const auto* half = reinterpret_cast<const uint8_t*>(mixer_.CurrentHalf().data());
        stream->WriteBlock(offset, half, bytes);
    });
    stream_wave_->Play();
    output.SetStream(stream_wave_.get());
}

void SoundCommands::ShutDown() {
    if (!stream_wave_) return;
    // Stop first drops pending notifications; the reset then joins the refill thread, and the
    // early return above turns a second call, as from the destructor, into nothing.
    stream_wave_->Stop();
    platform_.Audio().SetStream(nullptr);
    stream_wave_.reset();
}

bool SoundCommands::Load(TOggData& source, int slot, const std::string& relative,
                         int32_t percent) {
    auto path = folder_.Resolve(relative);
    std::error_code ec;
    // Anything of that name counts as there: a folder is reported like a damaged file.
    if (!path || !std::filesystem::exists(*path, ec)) return false;
    // The settings percentage becomes a fraction before loading: 80 gives 0.8.
    source.SetVolume(static_cast<float>(percent) / 100.0f);
    try {
        if (!source.LoadFromFile(*path)) return false;
    } catch (const SoundFileError& e) {
        // Shown once per file; the channel stays silent and the game goes on.
        if (reported_.insert(relative).second) platform_.GetDialogs().ShowError(e.what());
        return false;
    }
    mixer_.SetSlot(slot, &source);
    return true;
}

void SoundCommands::PlayBGM(int32_t number, int32_t loop, int32_t) {
    sc_.SetBgmNo(number);
    // Recorded as looping only for a nonzero number and loop, while StartSlot below loops for any
    // nonzero loop.
    sc_.SetBgmLoop(number != 0 && loop != 0 ? 1 : 0);
    if (number == 0) {
        // StopAll stops the effect and voice slots as well, which is why the effect records are
        // cleared too.
        mixer_.StopAll();
        for (int channel : {1, 2}) {
            sc_.SetSeNo(channel, 0);
            sc_.SetSeLoop(channel, 0);
        }
        return;
    }
    if (Load(bgm_source_, kBgmSlot, NumberedPath('M', number), sys_.BgmVolume())) {
        mixer_.StartSlot(kBgmSlot, loop != 0);
    }
}

void SoundCommands::PlaySE(int32_t channel, int32_t number, int32_t loop) {
    if (channel != 1 && channel != 2) return;
    int slot = channel == 1 ? kSe1Slot : kSe2Slot;
    bool looping = number != 0 && loop == 1;
    sc_.SetSeNo(channel, looping ? number : 0);
    sc_.SetSeLoop(channel, looping ? 1 : 0);
    if (number == 0) {
        mixer_.StopSlot(slot);
        return;
    }
    TOggData& source = channel == 1 ? se1_source_ : se2_source_;
    if (Load(source, slot, NumberedPath('S', number), sys_.SeVolume())) {
        mixer_.StartSlot(slot, looping);
    }
}

void SoundCommands::PlayVoice(const std::u16string& path) {
    if (path.empty()) return;
    last_voice_path_ = path;
    if (voice_listener_) voice_listener_(path);
    if (Load(voice_source_, kVoiceSlot, Utf16ToUtf8(path), sys_.VoiceVolume())) {
        mixer_.StartSlot(kVoiceSlot, false);
    }
}

bool SoundCommands::VoicePlaying() const {
    int status = SlotStatus(kVoiceSlot);
    return status == 2 || status == 3;
}

}  // namespace kelvane
