// AVX2 row kernels: eight pixels per step, the same lane arithmetic as the SSE2 kernels
// (see BlendSse2.cpp). Per-pixel weights are worked out once per pixel in 32-bit lanes and
// then spread over the pixel's byte lanes by a byte shuffle. Built for AVX2 by attribute and
// chosen at run time.

#include <immintrin.h>

#include "graphics/BlendPixel.h"
#include "graphics/BlendSets.h"

#define KELVANE_AVX2 __attribute__((target("avx2")))

namespace kelvane::blend {
namespace {

KELVANE_AVX2 inline __m256i Mix(__m256i src, __m256i dst, __m256i m) {
    __m256i a = _mm256_slli_epi16(_mm256_sub_epi16(src, dst), 7);
    return _mm256_add_epi16(dst, _mm256_mulhi_epi16(a, m));
}

// Blends eight pixels; mLo holds the weights of pixels 0–1 and 4–5, mHi of 2–3 and 6–7, as
// the in-lane unpacking orders them.
KELVANE_AVX2 inline void Mix8(const uint8_t* src, uint8_t* dst, __m256i mLo, __m256i mHi) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    __m256i lo = Mix(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mLo);
    __m256i hi = Mix(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mHi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_packus_epi16(lo, hi));
}

// The same 16 bytes in both lanes, as in-lane byte shuffles want their tables.
KELVANE_AVX2 inline __m256i Lanes(__m128i half) {
    return _mm256_broadcastsi128_si256(half);
}

KELVANE_AVX2 void FadeRow(const uint8_t* src, uint8_t* dst, int32_t pixels, uint32_t opacity) {
    const __m256i m = _mm256_set1_epi16(static_cast<int16_t>(opacity << 1));
    int32_t i = 0;
    for (; i + 8 <= pixels; i += 8) Mix8(src + 4 * i, dst + 4 * i, m, m);
    for (; i < pixels; ++i) FadePixel(src + 4 * i, dst + 4 * i, opacity);
}

KELVANE_AVX2 void AlphaRow(const uint8_t* src, uint8_t* dst, int32_t pixels, uint32_t opacity) {
    // Byte shuffles from each pixel's 32-bit weight to its colour lanes; z clears the fourth.
    const int8_t z = -128;
    const __m256i toLo = Lanes(_mm_setr_epi8(0, 1, 0, 1, 0, 1, z, z, 4, 5, 4, 5, 4, 5, z, z));
    const __m256i toHi = Lanes(_mm_setr_epi8(8, 9, 8, 9, 8, 9, z, z, 12, 13, 12, 13, 12, 13, z, z));
    const __m256i p = _mm256_set1_epi32(static_cast<int32_t>(opacity));
    const __m256i round = _mm256_set1_epi32(255);
    int32_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        // w = opacity − ceil(A × opacity / 256), which is ((256 − A) × opacity) >> 8.
        __m256i a = _mm256_srli_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i)), 24);
        __m256i up = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, p), round), 8);
        __m256i m = _mm256_slli_epi16(_mm256_sub_epi16(p, up), 1);
        Mix8(src + 4 * i, dst + 4 * i, _mm256_shuffle_epi8(m, toLo), _mm256_shuffle_epi8(m, toHi));
    }
    for (; i < pixels; ++i) AlphaPixel(src + 4 * i, dst + 4 * i, opacity);
}

KELVANE_AVX2 void RuleRow(const uint8_t* src, const uint8_t* rule, uint8_t* dst, int32_t pixels,
                          uint32_t level, uint32_t shift) {
    // Byte shuffles from each pixel's 32-bit weight to all four of its lanes.
    const __m256i toLo = Lanes(_mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    const __m256i toHi =
        Lanes(_mm_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
    const __m256i l = _mm256_set1_epi32(static_cast<int32_t>(level));
    const __m256i band = _mm256_set1_epi32(static_cast<int32_t>(1u << shift));
    const __m128i up = _mm_cvtsi32_si128(static_cast<int>(9 - shift));
    int32_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        // min(max(level − rule, 0), band) per pixel.
        __m256i r =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rule + i)));
        __m256i d = _mm256_subs_epu16(l, r);
        __m256i m = _mm256_sll_epi16(_mm256_sub_epi16(band, _mm256_subs_epu16(band, d)), up);
        Mix8(src + 4 * i, dst + 4 * i, _mm256_shuffle_epi8(m, toLo), _mm256_shuffle_epi8(m, toHi));
    }
    for (; i < pixels; ++i) RulePixel(src + 4 * i, rule[i], dst + 4 * i, level, shift);
}

}  // namespace

const BlendRowSet kAvx2Rows = {"avx2", FadeRow, AlphaRow, RuleRow};

}  // namespace kelvane::blend
