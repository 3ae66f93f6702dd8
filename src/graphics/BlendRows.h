#pragma once

// Row kernels of the blends: one row of `pixels` 32-bit pixels at a time, with integer maths
// that gives the same bytes on every instruction set. The images' own operations clip and
// call these.

#include <cstdint>
#include <span>

namespace kelvane {

struct BlendRowSet {
    const char* name;
    // dst = (src × opacity + dst × (256 − opacity)) >> 8 on all four bytes; opacity 0..256.
    void (*fade)(const uint8_t* src, uint8_t* dst, int32_t pixels, uint32_t opacity);
    // Colour bytes weighted by the source's fourth byte and the opacity (0..256); the
    // destination's fourth byte is kept.
    void (*alpha)(const uint8_t* src, uint8_t* dst, int32_t pixels, uint32_t opacity);
    // Rule wipe with one rule byte per pixel, the scaled level (0..65535) and shift (0..8).
    void (*rule)(const uint8_t* src, const uint8_t* rule, uint8_t* dst, int32_t pixels,
                 uint32_t level, uint32_t shift);
};

// The kernel sets this processor can run, fastest first.
std::span<const BlendRowSet> BlendRowSets();

// The set the images use.
inline const BlendRowSet& BestBlendRows() {
    return BlendRowSets().front();
}

}  // namespace kelvane
