/*
 * Measures how loud part of a 44.1 kHz 16-bit stereo WAV is, as the root mean square of its
 * samples between two moments.
 */
#include "support/WavLoudness.h"

#include <algorithm>
#include <cmath>

namespace kelvane::test {

double Loudness(const std::vector<uint8_t>& wav, int from_ms, int to_ms) {
    constexpr size_t kHeader = 44;
    // One millisecond is 44.1 frames of 4 bytes, so 10 ms gives 441 × 4 = 1764 bytes.
    size_t begin = kHeader + static_cast<size_t>(from_ms) * 441 / 10 * 4;
    size_t end = std::min(wav.size(), kHeader + static_cast<size_t>(to_ms) * 441 / 10 * 4);
    if (end <= begin) return 0;
    double sum = 0;
    for (size_t i = begin; i + 1 < end; i += 2) {
        double v = static_cast<int16_t>(wav[i] | wav[i + 1] << 8);
        sum += v * v;
    }
    // Both channels count as samples, so the divisor is half the byte count.
    return std::sqrt(sum / static_cast<double>((end - begin) / 2));
}

}  // namespace kelvane::test
