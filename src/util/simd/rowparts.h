#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "util/simd/lanes.h"

// The parts of a row that fill one vector. Each can load them from a row of words or of bytes, and
// tells which column a lane holds. None touches memory outside the row.
namespace tempera::simd {
inline namespace TEMPERA_WIDTH {

using halfpixels = uint32_t __attribute__((vector_size(sizeof(pixels) / 2)));

// `widenbytes` puts one of the lowest bytes in each lane.
#ifdef __AVX2__
inline pixels widenbytes(uint64_t packed) {
  return pixels(_mm256_cvtepu8_epi32(_mm_set_epi64x(0, int64_t(packed))));
}
inline pixels joinhalves(halfpixels low, halfpixels high) {
  return pixels(_mm256_set_m128i(__m128i(high), __m128i(low)));
}
inline halfpixels lowhalf(pixels v) { return __builtin_shufflevector(v, v, 0, 1, 2, 3); }
inline halfpixels highhalf(pixels v) { return __builtin_shufflevector(v, v, 4, 5, 6, 7); }
#else
inline pixels widenbytes(uint64_t packed) {
  const raw zero{};
  return pixels(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(packed)), zero), zero));
}
inline pixels joinhalves(halfpixels low, halfpixels high) {
  return pixels{low[0], low[1], high[0], high[1]};
}
inline halfpixels lowhalf(pixels v) { return halfpixels{v[0], v[1]}; }
inline halfpixels highhalf(pixels v) { return halfpixels{v[2], v[3]}; }
#endif

// In each lane, the lane of `v` that `from` names.
#ifdef __AVX2__
inline constexpr bool canpermute = true;
inline pixels permute(pixels v, pixels from) {
  return pixels(_mm256_permutevar8x32_epi32(raw(v), raw(from)));
}
#else
inline constexpr bool canpermute = false;
pixels permute(pixels v, pixels from);
#endif

// The columns from x on.
struct wholevector {
  int column(int lane) const { return x + lane; }
  pixels load(const uint32_t* row) const { return simd::load(row + x); }
  pixels load(const uint8_t* row) const {
    uint64_t packed = 0;
    std::memcpy(&packed, row + x, lanes);
    return widenbytes(packed);
  }

  int x;
};

// A row of fewer pixels than a vector has lanes, as two overlapping pieces whose length is a power
// of two: one from its start, and one up to its end. Lanes that are left over are never stored.
class shortrow {
 public:
  explicit shortrow(int width)
      : piece_(width >= 4 ? 4 : (width >= 2 ? 2 : 1)), second_(width - piece_) {}

  int column(int lane) const { return (lane & (piece_ - 1)) + (lane < lanes / 2 ? 0 : second_); }

  pixels load(const uint32_t* row) const {
    return bypiece([&](auto piece) {
      return joinhalves(loadpiece<piece>(row), loadpiece<piece>(row + second_));
    });
  }

  pixels load(const uint8_t* row) const {
    return widenbytes(bypiece([&](auto piece) {
      uint32_t first = 0;
      uint32_t second = 0;
      std::memcpy(&first, row, piece);
      std::memcpy(&second, row + second_, piece);
      return first | uint64_t(second) << 8 * lanes / 2;
    }));
  }

  void store(uint32_t* row, pixels v) const {
    bypiece([&](auto piece) {
      const halfpixels first = lowhalf(v);
      const halfpixels second = highhalf(v);
      std::memcpy(row, &first, piece * sizeof *row);
      std::memcpy(row + second_, &second, piece * sizeof *row);
    });
  }

 private:
  template <int Count>
  static halfpixels loadpiece(const uint32_t* source) {
    if constexpr (Count == lanes / 2) {
      halfpixels v;
      std::memcpy(&v, source, sizeof v);
      return v;
    } else {
      return halfpixels{source[0], source[Count - 1]};
    }
  }

  // Calls `use` with the length of a piece as a constant.
  template <class Use>
  auto bypiece(Use use) const -> decltype(use(std::integral_constant<int, 1>())) {
    if (piece_ == lanes / 2) return use(std::integral_constant<int, lanes / 2>());
    if (piece_ == 2) return use(std::integral_constant<int, 2>());
    return use(std::integral_constant<int, 1>());
  }

  int piece_;
  int second_;  // the column where the second piece starts
};

// `value(column)` for every lane of a part.
pixels gather(const auto& part, const auto& value) {
  return generate<pixels>([&](int lane) { return uint32_t(value(part.column(lane))); });
}

}  // namespace TEMPERA_WIDTH
}  // namespace tempera::simd
