#include "platform/sdl_audio/SdlAudioOutput.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace kelvane {

SdlAudioOutput::~SdlAudioOutput() {
    if (opening_.joinable()) opening_.join();
    Close();
}

void SdlAudioOutput::OpenAhead() {
    if (tried_) return;
    tried_ = true;
    opening_ = std::thread([this] {
        OpenOnce();
        SDL_TLSCleanup();  // SDL's per-thread error text, which it keeps for its own threads only
    });
}

void SdlAudioOutput::OpenOnce() {
    if (!Open()) {
        std::fprintf(stderr, "kelvane: no sound output (%s); the game runs silent\n",
                     SDL_GetError());
    }
}

void SdlAudioOutput::SetStream(AudioStream* stream) {
    if (stream != nullptr && !tried_) {
        tried_ = true;
        OpenOnce();
    }
    if (opening_.joinable()) opening_.join();
    if (device_ == 0) {
        stream_ = stream;
        return;
    }
    // Once the lock is held the callback is not running, and it sees the new stream next.
    SDL_LockAudioDevice(device_);
    stream_ = stream;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, stream == nullptr ? 1 : 0);
}

bool SdlAudioOutput::Open() {
    // SDL would turn SIGINT and SIGTERM into a quit event nobody reads, and the game could
    // then not be ended from a terminal or by the session.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_ && OpenDevice()) return true;
    // No driver, or a driver without a device to open (no sound card, say): SDL's dummy
    // driver takes the place of whatever started.
    std::string reason = SDL_GetError();
    if (subsystem_) SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) {
        driver_only_ = !subsystem_;
        if (OpenDevice()) {
            std::fprintf(stderr, "kelvane: no sound device (%s); playing to SDL's dummy driver\n",
                         reason.c_str());
            return true;
        }
    }
    Close();
    SDL_SetError("%s", reason.c_str());
    return false;
}

bool SdlAudioOutput::OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    // 93 ms a callback: the engine's own ring holds 0.93 s, so a larger device buffer adds
    // little delay and wakes the process a quarter as often.
    want.samples = 4096;
    want.callback = [](void* self, Uint8* out, int bytes) { Callback(self, out, bytes); };
    want.userdata = this;
    SDL_AudioSpec have{};
    // Any other format the hardware wants is converted by SDL.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver != nullptr ? driver : "";
    return true;
}

void SdlAudioOutput::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the device thread to end
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (driver_only_) {
        SDL_AudioQuit();
    }
    subsystem_ = driver_only_ = false;
    driver_.clear();
}

void SdlAudioOutput::Callback(void* self, uint8_t* out, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    if (bytes <= 0) return;
    if (output->stream_ != nullptr) {
        output->stream_->Pull(out, static_cast<size_t>(bytes));
    } else {
        std::memset(out, 0, static_cast<size_t>(bytes));
    }
}

}  // namespace kelvane
