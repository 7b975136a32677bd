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

// (channel x factor) >> 8, with a factor up to 256 for each channel of a wide pixel.
inline pixels scalebytes(pixels v, words factors) {
  return pack({mulhigh(words(TEMPERA_INTRINSIC(unpacklo_epi8)(raw{}, raw(v))), factors),
               mulhigh(words(TEMPERA_INTRINSIC(unpackhi_epi8)(raw{}, raw(v))), factors)});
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
#ifdef __AVX2__
  using eightwords = uint16_t __attribute__((vector_size(sizeof v)));
  const auto quad = __m128i(shuffle<A, B, C, D, A, B, C, D>(eightwords(v)));
  return words(_mm256_set_m128i(quad, quad));
#else
  // A and B come from the low half, and C and D from the same half as each other.
  static_assert(A < 4 && B < 4 && C / 4 == D / 4);
  const raw low = _mm_shufflelo_epi16(raw(v), _MM_SHUFFLE(D % 4, C % 4, B, A));
  const raw both = _mm_shufflehi_epi16(low, _MM_SHUFFLE(0, 0, D % 4, C % 4));
  return words(_mm_shuffle_epi32(both, C < 4 ? _MM_SHUFFLE(1, 0, 1, 0) : _MM_SHUFFLE(2, 0, 2, 0)));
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

// Stops at 65535.
inline words addsaturated(words a, words b) {
  return words(TEMPERA_INTRINSIC(adds_epu16)(raw(a), raw(b)));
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

// Two lanes as one number.
inline uint64_t pairof(pixels v, int pair) {
  using pairs = uint64_t __attribute__((vector_size(sizeof(raw))));
#ifndef __AVX2__
  // The compiler's own way to the high pair merges it into an old register, and waits for that.
  if (pair == 1) return pairs(_mm_shuffle_epi32(raw(v), _MM_SHUFFLE(3, 2, 3, 2)))[0];
#endif
  return pairs(v)[pair];
}

// Scalar loads, with the indices taken out two at a time, beat the processor's gather.
template <class Element>
pixels lookup(const Element* table, pixels index) {
  return generate<pixels>(
      [&](int i) { return table[uint32_t(pairof(index, i / 2) >> i % 2 * 32)]; });
}

// Where the memory of a whole vector is there to be read and written: `loaded` is what it held,
// and the lanes beyond the first `count` are written back as they were. One whole store beats a
// masked one.
inline void storeover(uint32_t* target, int count, pixels v, pixels loaded) {
  using lanemask = int32_t __attribute__((vector_size(sizeof(raw))));
  const pixels first = pixels(lanemask(lanenumbers()) < count);
  store(target, (v & first) | (loaded & ~first));
}

// These touch only the first `count` pixels, 1 to `lanes`; with `masksstores`, also 0 or less.
#ifdef __AVX2__
inline constexpr bool masksstores = true;

inline raw firstlanes(int count) {
  return _mm256_cmpgt_epi32(raw(broadcast(count)), raw(lanenumbers()));
}

inline pixels loadfirst(const uint32_t* source, int count) {
  return pixels(_mm256_maskload_epi32(reinterpret_cast<const int*>(source), firstlanes(count)));
}

inline void storefirst(uint32_t* target, int count, pixels v) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(target), firstlanes(count), raw(v));
}

// The same, where the vector before `target` has just been stored from `before`: one whole store
// that ends with the count, and rewrites the end of that vector as it is. A masked store is slow on
// some processors.
inline void storeafter(uint32_t* target, int count, pixels v, pixels before) {
  const raw from = raw((lanenumbers() + uint32_t(count)) & (lanes - 1));
  const raw fromv = _mm256_cmpgt_epi32(raw(lanenumbers()), raw(broadcast(lanes - 1 - count)));
  store(target + count - lanes,
        pixels(_mm256_blendv_epi8(_mm256_permutevar8x32_epi32(raw(before), from),
                                  _mm256_permutevar8x32_epi32(raw(v), from), fromv)));
}
#else
inline constexpr bool masksstores = false;

// Without a branch: a lane beyond the count uses the last pixel's place, and is stored before it.
inline pixels loadfirst(const uint32_t* source, int count) {
  return generate<pixels>([&](int i) { return source[i < count ? i : count - 1]; });
}

inline void storefirst(uint32_t* target, int count, pixels v) {
  for (int i = lanes - 1; i >= 0; --i) target[i < count ? i : count - 1] = v[i];
}

inline void storeafter(uint32_t* target, int count, pixels v, pixels /*before*/) {
  storefirst(target, count, v);
}
#endif

}  // namespace TEMPERA_WIDTH
}  // namespace tempera::simd
