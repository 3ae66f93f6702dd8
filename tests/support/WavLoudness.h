#pragma once

// How loud a recording of the headless runner (--audio-out: 44,100 Hz 16-bit stereo WAV with
// its 44-byte header) is between two moments.

#include <cstdint>
#include <vector>

namespace kelvane::test {

// Root mean square of the samples between `from_ms` and `to_ms` of the whole WAV file `wav`.
double Loudness(const std::vector<uint8_t>& wav, int from_ms, int to_ms);

}  // namespace kelvane::test
