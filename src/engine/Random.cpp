/*
 * Seed expands one 64-bit value into the four state words through successive SplitMix outputs.
 * Next steps the xoshiro256** state, and Uniform maps the top 32 bits of Next into a range.
 */
#include "engine/Random.h"

namespace kelvane {
namespace {

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& word : s_) word = SplitMix(seed);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

uint32_t Random::Uniform(uint32_t n) {
    if (n == 0) return 0;
    // Reject the top partial range of 32-bit values so every result is equally likely.
    uint32_t limit = static_cast<uint32_t>(-n) % n;
    for (;;) {
        uint32_t x = static_cast<uint32_t>(Next() >> 32);
        uint64_t m = uint64_t{x} * n;
        if (static_cast<uint32_t>(m) >= limit) return static_cast<uint32_t>(m >> 32);
    }
}

}  // namespace kelvane
