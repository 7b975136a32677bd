#pragma once

#include <cstddef>
#include <cstdint>

#include "rendercontext/blitkernels.h"
#include "rendercontext/drawregion.h"
#include "rendercontext/surface.h"
#include "util/simd/width.h"

namespace tempera {

// Blend modes.
inline constexpr int32_t BM_REPLACE = 0;
inline constexpr int32_t BM_TRANSPARENT = 1;
inline constexpr int32_t BM_ADDITIVE = 2;

constexpr bool isblendmode(int32_t mode) { return mode >= BM_REPLACE && mode <= BM_ADDITIVE; }

inline const blitkernels& activeblits() { return simd::select(sse2::blits, avx2::blits); }

// Each weight must lie in 0..256.
constexpr channelweights weights(int alpha, int red, int green, int blue) {
  return {uint16_t(blue), uint16_t(green), uint16_t(red), uint16_t(alpha)};
}

constexpr channelweights weights(int alpha, int rgb) { return weights(alpha, rgb, rgb, rgb); }

// A source of `full` texels along one axis spread over `size` pixels: pixel p, counted from the
// first that is drawn, samples texel (first + p) x full / size - before, rounded down, exactly.
// Every sample of the pixels drawn is a texel of the source, of which there are fewer than 2^31.
struct scaledaxis {
  static constexpr int64_t one = int64_t(1) << rowfractionbits;

  int64_t texel(int64_t pixel) const {
    const int64_t at = first + pixel;
    return at * (full / size) + at * (full % size) / size - before;
  }

  int64_t first;  // pixels of the whole `size` before the first that is drawn
  int64_t full;   // 1 or more
  int64_t size;   // 1 to 2^31 - 1
  int64_t before = 0;
};

// How many pixels are read before any of them is written. That shows only when an image is drawn
// into itself.
enum class pixelorder {
  any,
  singles,
  pairs,  // that start at a multiple of 8 bytes, and singles at the ends of a row
};

// A source of texels and a way to combine them with pixels. Its draws trust that there is a pixel
// to draw, and that every texel they name is there.
struct brush {
  // The `visible` part of a source that covers `whole`.
  void draw(const surface& target, const box& whole, const box& visible) const {
    const int64_t column = visible.columns.begin - whole.columns.begin;
    const int64_t row = visible.rows.begin - whole.rows.begin;
    run(target.region(visible), {.first = ptrdiff_t(row * pitch + column), .pitch = pitch});
  }

  // The same for a source that is turned a quarter counter-clockwise.
  void drawturned(const surface& target, const box& whole, const box& visible) const;

  void drawscaled(const drawregion& region, scaledaxis u, scaledaxis v) const;

  // A region of one row.
  void drawalong(const drawregion& region, texelpoint start, texelpoint step) const;

  blitter kernel;
  paint with;
  ptrdiff_t pitch;  // texels from one row to the next
  pixelorder order = pixelorder::any;

 private:
  void run(const drawregion& region, const sampling& where) const {
    if (order != pixelorder::any) return runinorder(region, where);
    (where.columns == nullptr ? kernel.straight : kernel.mapped)(with, region, where);
  }
  void runinorder(const drawregion& region, const sampling& where) const;

  template <class Map>
  void runmapped(const drawregion& region, const sampling& rows, Map map) const;
};

}  // namespace tempera
