#pragma once

#include <immintrin.h>

#include <cstdint>
#include <utility>

#include "util/simd/float4.h"
#include "util/simd/lanes.h"

// Pixels with a word for each channel. A vector holds one or two quads of four pixels, and nothing
// here moves a value from one quad to another.
namespace tempera::simd {
inline namespace TEMPERA_WIDTH {

using signedwords = int16_t __attribute__((vector_size(sizeof(raw))));

// The first and the second pair of pixels of every quad.
struct widepixels {
  words first;
  words second;
};

template <class Function, class... Wide>
widepixels each(Function function, const Wide&... arguments) {
  return {function(arguments.first...), function(arguments.second...)};
}

inline widepixels widen(pixels v) {
  return {words(TEMPERA_INTRINSIC(unpacklo_epi8)(raw(v), raw{})),
          words(TEMPERA_INTRINSIC(unpackhi_epi8)(raw(v), raw{}))};
}

// Gives each pixel its two words twice.
inline widepixels widenwords(pixels v) {
  return {words(TEMPERA_INTRINSIC(unpacklo_epi32)(raw(v), raw(v))),
          words(TEMPERA_INTRINSIC(unpackhi_epi32)(raw(v), raw(v)))};
}

// Limits each word, taken as signed, to 0..255.
inline pixels pack(const widepixels& v) {
  return pixels(TEMPERA_INTRINSIC(packus_epi16)(raw(v.first), raw(v.second)));
}

// In each word, the number of its quad.
inline words quadnumbers() {
  return generate<words>([](int i) { return uint16_t(i / 8); });
}

// Counts runs of four words: pairs of narrow pixels, or wide pixels.
inline words pairnumbers() {
  return generate<words>([](int i) { return uint16_t(i / 4); });
}

// Four words throughout the vector.
inline words repeatwords(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  return generate<words>(
      [=](int i) { return i % 2 == 0 ? (i % 4 == 0 ? a : c) : (i % 4 == 1 ? b : d); });
}

// The same for four of the eight words of `v`.
template <int A, int B, int C, int D>
words repeatwords(int4 v) {
  using eightwords = uint16_t __attribute__((vector_size(sizeof v)));
  const auto quad = __m128i(shuffle<A, B, C, D, A, B, C, D>(eightwords(v)));
#ifdef __AVX2__
  return words(_mm256_set_m128i(quad, quad));
#else
  return words(quad);
#endif
}

// The same for the four lanes of `v`, limited to signed 16 bits.
inline words saturatewords(int4 v) {
  return repeatwords<0, 1, 2, 3>(int4(_mm_packs_epi32(__m128i(v), __m128i(v))));
}

// One of each quad's eight words throughout that quad.
template <int Word>
words repeatinquads(words v) {
  return [&]<int... Index>(std::integer_sequence<int, Index...>) {
    return shuffle<(Index / 8 * 8 + Word)...>(v);
  }
  (std::make_integer_sequence<int, 2 * lanes>());
}

inline words mulhighsigned(words a, words b) {
  return words(TEMPERA_INTRINSIC(mulhi_epi16)(raw(a), raw(b)));
}

// Stops at the limits of a signed word.
inline words addsigned(words a, words b) {
  return words(TEMPERA_INTRINSIC(adds_epi16)(raw(a), raw(b)));
}

// Stops at 0.
inline words subtractsaturated(words a, words b) {
  return words(TEMPERA_INTRINSIC(subs_epu16)(raw(a), raw(b)));
}

inline words minbytes(words a, words b) {
  return words(TEMPERA_INTRINSIC(min_epu8)(raw(a), raw(b)));
}

// In each pixel, the sum of the signed products of its two words.
inline pixels multiplyadd(words a, words b) {
  return pixels(TEMPERA_INTRINSIC(madd_epi16)(raw(a), raw(b)));
}

// Scalar loads, with the indices taken out two at a time, beat the processor's gather.
template <class Element>
pixels lookup(const Element* table, pixels index) {
  using pairs = uint64_t __attribute__((vector_size(sizeof(raw))));
  return generate<pixels>(
      [&](int i) { return table[uint32_t(pairs(index)[i / 2] >> i % 2 * 32)]; });
}

// These touch only the first `count` pixels, 1 to `lanes`.
#ifdef __AVX2__
inline raw firstlanes(int count) {
  return _mm256_cmpgt_epi32(raw(broadcast(count)), raw(lanenumbers()));
}

inline pixels loadfirst(const uint32_t* source, int count) {
  return pixels(_mm256_maskload_epi32(reinterpret_cast<const int*>(source), firstlanes(count)));
}

inline void storefirst(uint32_t* target, int count, pixels v) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(target), firstlanes(count), raw(v));
}
#else
// Without a branch: a lane beyond the count uses the last pixel's place, and is stored before it.
inline pixels loadfirst(const uint32_t* source, int count) {
  return generate<pixels>([&](int i) { return source[i < count ? i : count - 1]; });
}

inline void storefirst(uint32_t* target, int count, pixels v) {
  for (int i = lanes - 1; i >= 0; --i) target[i < count ? i : count - 1] = v[i];
}
#endif

}  // namespace TEMPERA_WIDTH
}  // namespace tempera::simd
