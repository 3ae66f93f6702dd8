#pragma once

// The engine's pseudo-random generator (xoshiro256**), seedable for reproducible runs.

#include <cstdint>

namespace kelvane {

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t Next();
    // Uniform in 0..n − 1 without modulo bias; 0 when n is 0.
    uint32_t Uniform(uint32_t n);

private:
    uint64_t s_[4];
};

}  // namespace kelvane
