#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "util/simd/width.h"

#ifdef __AVX2__
#define TEMPERA_VECTOR __m256i
#define TEMPERA_INTRINSIC(name) _mm256_##name
#else
#define TEMPERA_VECTOR __m128i
#define TEMPERA_INTRINSIC(name) _mm_##name
#endif

// Integer vectors of the width being compiled, for kernels. The compiler supplies their operators,
// which wrap; only what it cannot express is named here.
namespace tempera::simd {
inline namespace TEMPERA_WIDTH {

using raw = TEMPERA_VECTOR;
using pixels = uint32_t __attribute__((vector_size(sizeof(raw))));
using words = uint16_t __attribute__((vector_size(sizeof(raw))));
using bytes = uint8_t __attribute__((vector_size(sizeof(raw))));

// Pixels in one vector.
inline constexpr int lanes = sizeof(pixels) / sizeof(uint32_t);

inline pixels broadcast(uint32_t value) { return pixels{} + value; }

// The vector whose element i is element(i).
template <class Vector, class Element>
Vector generate(Element element) {
  return [&]<int... Index>(std::integer_sequence<int, Index...>) {
    return Vector{element(Index)...};
  }
  (std::make_integer_sequence<int, sizeof(Vector) / sizeof(Vector{}[0])>());
}

inline pixels lanenumbers() {
  return generate<pixels>([](int lane) { return uint32_t(lane); });
}

inline pixels load(const uint32_t* source) {
  pixels v;
  std::memcpy(&v, source, sizeof v);
  return v;
}

inline void store(uint32_t* target, pixels v) { std::memcpy(target, &v, sizeof v); }

// Asks for the line that holds a pixel, before it is needed.
inline void prefetch(const uint32_t* pixel) {
  _mm_prefetch(reinterpret_cast<const char*>(pixel), _MM_HINT_T0);
}

// (a x b) >> 16 in each word.
inline words mulhigh(words a, words b) {
  return words(TEMPERA_INTRINSIC(mulhi_epu16)(raw(a), raw(b)));
}

// min(a + b, 255) in each byte.
inline pixels addsaturated(pixels a, pixels b) {
  return pixels(TEMPERA_INTRINSIC(adds_epu8)(raw(a), raw(b)));
}

// The high word of each pixel in both of its words.
inline words spreadhighwords(words v) {
  return generate<words>([&](int i) { return v[i | 1]; });
}

}  // namespace TEMPERA_WIDTH
}  // namespace tempera::simd
