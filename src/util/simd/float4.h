#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "util/simd/width.h"

// Four-lane vectors, the same at either width. The compiler supplies their operators.
namespace tempera::simd {
inline namespace TEMPERA_WIDTH {

using float4 = float __attribute__((vector_size(16)));
using int4 = int32_t __attribute__((vector_size(16)));

template <int... Lanes, class Vector>
Vector shuffle(Vector v) {
  return __builtin_shufflevector(v, v, Lanes...);
}

// About 12 significant bits, which differ between processor makers.
inline float4 approximatereciprocal(float4 v) { return _mm_rcp_ps(v); }

// To nearest with ties to even; NaN and whatever does not fit give INT32_MIN.
inline int4 roundtoint(float4 v) { return int4(_mm_cvtps_epi32(v)); }
inline int32_t roundtoint(float value) { return _mm_cvtss_si32(_mm_set1_ps(value)); }

// Toward zero, and otherwise the same.
inline int4 truncatetoint(float4 v) { return int4(_mm_cvttps_epi32(v)); }

inline int4 wrappingdifference(int4 a, int4 b) {
  return int4(_mm_sub_epi32(__m128i(a), __m128i(b)));
}

// The four bytes, lowest first.
inline int4 bytesof(uint32_t value) {
  const __m128i bytes = _mm_cvtsi32_si128(int(value));
  return int4(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, __m128i{}), __m128i{}));
}

inline float4 repeat(float value) { return _mm_set1_ps(value); }

inline float4 tofloat(int4 v) { return __builtin_convertvector(v, float4); }

}  // namespace TEMPERA_WIDTH
}  // namespace tempera::simd
