#pragma once

// The desktop sound output: one SDL2 audio device at 44,100 Hz, signed 16-bit, stereo,
// whose callback pulls the engine's stream. The device is opened when a stream is first
// set. When no device can be opened the output falls back to SDL's "dummy" driver, which
// consumes the stream at the real pace and plays nothing, and failing that to no output at
// all: the engine then runs silent.
//
// Opening a device can take a while (the SDL audio subsystem starts its drivers and may ask
// the session bus for a real-time thread), so the platform starts it ahead on a thread of its
// own with OpenAhead; the first SetStream then waits for that opening instead of opening.

#include <cstdint>
#include <string>
#include <thread>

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
    // Starts opening the device on a thread; does nothing once an opening has begun.
    void OpenAhead();
    void SetStream(AudioStream* stream) override;

    // The SDL driver playing ("dummy" after a fallback); empty when no device is open.
    // Call on the thread that sets the stream.
    std::string Driver() const { return driver_; }

private:
    // Opens a device once, reporting on stderr when there is none.
    void OpenOnce();
    // Opens a device, falling back to the dummy driver; false when even that fails.
    bool Open();
    bool OpenDevice();
    void Close();
    static void Callback(void* self, uint8_t* out, int bytes);

    bool tried_ = false;
    // Runs OpenOnce ahead of the first SetStream; joined before anything else touches the
    // members below.
    std::thread opening_;
    bool subsystem_ = false;    // SDL_InitSubSystem succeeded
    bool driver_only_ = false;  // the dummy driver was started without the subsystem
    uint32_t device_ = 0;
    std::string driver_;
    // Read by the device's thread inside the callback, which SDL runs under the device lock.
    AudioStream* stream_ = nullptr;
};

}  // namespace kelvane
