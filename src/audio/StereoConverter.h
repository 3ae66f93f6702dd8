#pragma once

// Turns 16-bit PCM of any rate and channel count into 44,100 Hz 16-bit stereo, for sound
// files made at other rates. A thin wrapper over SDL's audio stream; SDL stays in its .cpp.

#include <cstddef>
#include <cstdint>
#include <memory>

struct _SDL_AudioStream;

namespace kelvane {

class StereoConverter {
public:
    // Fails (Ok() false) for a layout SDL cannot convert.
    StereoConverter(int channels, int rate);
    ~StereoConverter();
    StereoConverter(const StereoConverter&) = delete;
    StereoConverter& operator=(const StereoConverter&) = delete;

    bool Ok() const { return stream_ != nullptr; }
    // Whole input frames, native-endian samples.
    bool Put(const void* samples, size_t bytes);
    // Marks the end of the input, so the samples the resampler holds back come out.
    void Flush();
    // Converted bytes ready to be taken.
    size_t Available() const;
    // Takes up to `bytes` (rounded down to whole stereo frames); returns the bytes taken.
    size_t Get(void* destination, size_t bytes);
    // Forgets everything put in, for a seek.
    void Reset();

private:
    _SDL_AudioStream* stream_ = nullptr;
};

}  // namespace kelvane
