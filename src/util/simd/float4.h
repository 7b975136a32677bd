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

inline float4 tofloat(int4 v) { return __builtin_convertvector(v, float4); }

}  // namespace TEMPERA_WIDTH
}  // namespace tempera::simd
