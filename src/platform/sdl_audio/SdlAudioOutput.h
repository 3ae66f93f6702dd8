#pragma once

// The desktop sound output: one SDL2 audio device at 44,100 Hz, signed 16-bit, stereo,
// whose callback pulls the engine's stream. The device is opened when a stream is first
// set. When no device can be opened the output falls back to SDL's "dummy" driver, which
// consumes the stream at the real pace and plays nothing, and failing that to no output at
// all: the engine then runs silent.

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace kelvane {

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() = default;
    // Closes the device (its thread ends) and the audio subsystem.
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    AudioPace Pace() const override { return AudioPace::RealTime; }
    void SetStream(AudioStream* stream) override;

    // The SDL driver playing ("dummy" after a fallback); empty when no device is open.
    std::string Driver() const { return driver_; }

private:
    // Opens a device, falling back to the dummy driver; false when even that fails.
    bool Open();
    bool OpenDevice();
    void Close();
    static void Callback(void* self, uint8_t* out, int bytes);

    bool tried_ = false;
    bool subsystem_ = false;    // SDL_InitSubSystem succeeded
    bool driver_only_ = false;  // the dummy driver was started without the subsystem
    uint32_t device_ = 0;
    std::string driver_;
    // Read by the device's thread inside the callback, which SDL runs under the device lock.
    AudioStream* stream_ = nullptr;
};

}  // namespace kelvane
