// SSE2 row kernels: four pixels per step in 16-bit lanes.
//
// Every blend has the form (src × w + dst × (2^s − w)) >> s with 0 ≤ w ≤ 2^s, which equals
// dst + floor((src − dst) × w / 2^s). With a = (src − dst) << 7 and m = w << (9 − s), both
// fit a signed 16-bit lane and the high half of a × m is exactly that floor.

#include <emmintrin.h>

#include <cstring>

#include "graphics/BlendPixel.h"
#include "graphics/BlendSets.h"

namespace kelvane::blend {
namespace {

inline __m128i Mix(__m128i src, __m128i dst, __m128i m) {
    __m128i a = _mm_slli_epi16(_mm_sub_epi16(src, dst), 7);
    return _mm_add_epi16(dst, _mm_mulhi_epi16(a, m));
}

// Blends four pixels with the 16-bit weights of pixels 0–1 and 2–3.
inline void Mix4(const uint8_t* src, uint8_t* dst, __m128i mLo, __m128i mHi) {
    const __m128i zero = _mm_setzero_si128();
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i lo = Mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mLo);
    __m128i hi = Mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}

// Colour weights w = opacity − ceil(A × opacity / 256) (= ((256 − A) × opacity) >> 8) of two
// pixels whose bytes sit in 16-bit lanes; the fourth lane gets 0 and so keeps the destination.
inline __m128i AlphaWeights(__m128i pixels16, __m128i opacity) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF);
    __m128i up = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, opacity), _mm_set1_epi16(255)), 8);
    __m128i w =
        _mm_and_si128(_mm_sub_epi16(opacity, up), _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1));
    return _mm_slli_epi16(w, 1);
}

void FadeRow(const uint8_t* src, uint8_t* dst, int32_t pixels, uint32_t opacity) {
    const __m128i m = _mm_set1_epi16(static_cast<int16_t>(opacity << 1));
    int32_t i = 0;
    for (; i + 4 <= pixels; i += 4) Mix4(src + 4 * i, dst + 4 * i, m, m);
    for (; i < pixels; ++i) FadePixel(src + 4 * i, dst + 4 * i, opacity);
}

void AlphaRow(const uint8_t* src, uint8_t* dst, int32_t pixels, uint32_t opacity) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i p = _mm_set1_epi16(static_cast<int16_t>(opacity));
    int32_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        Mix4(src + 4 * i, dst + 4 * i, AlphaWeights(_mm_unpacklo_epi8(s, zero), p),
             AlphaWeights(_mm_unpackhi_epi8(s, zero), p));
    }
    for (; i < pixels; ++i) AlphaPixel(src + 4 * i, dst + 4 * i, opacity);
}

void RuleRow(const uint8_t* src, const uint8_t* rule, uint8_t* dst, int32_t pixels, uint32_t level,
             uint32_t shift) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i l = _mm_set1_epi16(static_cast<int16_t>(level));
    const __m128i band = _mm_set1_epi16(static_cast<int16_t>(1u << shift));
    const __m128i up = _mm_cvtsi32_si128(static_cast<int>(9 - shift));
    int32_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        uint32_t four;
        std::memcpy(&four, rule + i, 4);
        __m128i r = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
        // min(max(level − rule, 0), band), each pixel's value in its four lanes.
        __m128i d = _mm_subs_epu16(l, _mm_unpacklo_epi16(r, r));
        d = _mm_sll_epi16(_mm_sub_epi16(band, _mm_subs_epu16(band, d)), up);
        Mix4(src + 4 * i, dst + 4 * i, _mm_unpacklo_epi32(d, d), _mm_unpackhi_epi32(d, d));
    }
    for (; i < pixels; ++i) RulePixel(src + 4 * i, rule[i], dst + 4 * i, level, shift);
}

}  // namespace

const BlendRowSet kSse2Rows = {"sse2", FadeRow, AlphaRow, RuleRow};

}  // namespace kelvane::blend
