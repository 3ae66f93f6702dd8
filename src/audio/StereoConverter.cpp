/*
 * Wraps one SDL audio stream that converts signed 16-bit native-endian input of the given layout
 * to 44,100 Hz stereo. Put feeds it, Flush ends the input and Get takes converted frames.
 */
#include "audio/StereoConverter.h"

#include <SDL.h>

#include <climits>

namespace kelvane {

StereoConverter::StereoConverter(int channels, int rate) {
    if (channels < 1 || channels > 8 || rate < 1) return;
    stream_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2,
                                 44100);
}

StereoConverter::~StereoConverter() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

bool StereoConverter::Put(const void* samples, size_t bytes) {
    // SDL takes an int length, so larger inputs fail; the result is true only when SDL returns 0.
    return bytes <= INT_MAX && SDL_AudioStreamPut(stream_, samples, static_cast<int>(bytes)) == 0;
}

void StereoConverter::Flush() {
    SDL_AudioStreamFlush(stream_);
}

size_t StereoConverter::Available() const {
    int available = SDL_AudioStreamAvailable(stream_);
    return available > 0 ? static_cast<size_t>(available) : 0;
}

size_t StereoConverter::Get(void* destination, size_t bytes) {
    // Rounded down to whole 4-byte frames, so 10 becomes 8; the cap is INT_MAX cut down the same
    // way.
    bytes = bytes < INT_MAX ? bytes & ~size_t{3} : size_t{INT_MAX} & ~size_t{3};
    int got = SDL_AudioStreamGet(stream_, destination, static_cast<int>(bytes));
    return got > 0 ? static_cast<size_t>(got) : 0;
}

void StereoConverter::Reset() {
    SDL_AudioStreamClear(stream_);
}

}  // namespace kelvane
