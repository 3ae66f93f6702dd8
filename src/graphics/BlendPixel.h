#pragma once

// One pixel of each blend, for the ends of rows that the vector loops leave over.

#include <algorithm>
#include <cstdint>

namespace kelvane::blend {

inline void FadePixel(const uint8_t* src, uint8_t* dst, uint32_t opacity) {
    for (int c = 0; c < 4; ++c) {
        dst[c] = static_cast<uint8_t>((src[c] * opacity + dst[c] * (256 - opacity)) >> 8);
    }
}

inline void AlphaPixel(const uint8_t* src, uint8_t* dst, uint32_t opacity) {
    uint32_t w = ((256 - src[3]) * opacity) >> 8;
    for (int c = 0; c < 3; ++c) {
        dst[c] = static_cast<uint8_t>((src[c] * w + dst[c] * (256 - w)) >> 8);
    }
}

inline void RulePixel(const uint8_t* src, uint8_t rule, uint8_t* dst, uint32_t level,
                      uint32_t shift) {
    // Below the rule value the weight is 0 (the destination stays); past the band it is the
    // whole band (the source replaces it). Both ends give the same bytes as the cases apart.
    uint32_t band = 1u << shift;
    uint32_t d = level < rule ? 0 : std::min(level - rule, band);
    for (int c = 0; c < 4; ++c) {
        dst[c] = static_cast<uint8_t>((src[c] * d + dst[c] * (band - d)) >> shift);
    }
}

}  // namespace kelvane::blend
