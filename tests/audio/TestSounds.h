#pragma once

// Test sounds made in memory: PCM shapes, Ogg Vorbis encoding with libvorbisenc, the loop
// header, and decoding with plain libvorbisfile calls to compare the engine against.

#include <cstdint>
#include <span>
#include <vector>

#include "audio/LoopHeader.h"

namespace kelvane::test {

// Interleaved 16-bit PCM: a sine of `hz` on every channel.
std::vector<int16_t> Sine(int frames, int channels, int rate, double hz, double amplitude);

// Encodes interleaved PCM (quality 0.4, VBR). Zero frames give a stream without audio.
std::vector<uint8_t> EncodeOgg(std::span<const int16_t> pcm, int channels, int rate);

// The 200-byte "ALPHAOGG" header with `table`, followed by `ogg`.
std::vector<uint8_t> WithLoopHeader(std::span<const uint8_t> ogg, const TLoopTable& table);

// What ov_read gives for `ogg` after ov_time_seek(`from`) (no seek at 0), to the end, with
// mono turned into stereo (each sample on both sides).
std::vector<int16_t> DecodeStereo(std::span<const uint8_t> ogg, double from = 0);

// A decoded sample at the output scale v: (s x v) div 256. A source at full volume has
// v = (255 x 255) div 256 = 254.
inline int16_t Scaled(int16_t sample, int v) {
    return static_cast<int16_t>(sample * v / 256);
}
inline constexpr int kFullScale = 254;

// The index of the first sample where the two differ (also by length), -1 when equal.
long FirstDifference(std::span<const int16_t> a, std::span<const int16_t> b);

}  // namespace kelvane::test
