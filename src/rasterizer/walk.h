#pragma once

#include <array>
#include <cstdint>

#include "util/simd/width.h"

// Turns three corners into rows of pixels, for the fillers and for shadow masks.
namespace tempera::TEMPERA_WIDTH {

struct gridpoint {
  int32_t x;
  int32_t y;
};

// Not an array of points: reading a whole point just after writing its halves stalls the processor.
struct gridcorners {
  gridpoint operator[](int corner) const { return {x[corner], y[corner]}; }

  std::array<int32_t, 3> x;
  std::array<int32_t, 3> y;
};

// Corner numbers.
struct cornerorder {
  uint8_t top;
  uint8_t middle;
  uint8_t bottom;
};

// How ties fall shows in the picture, since colours are measured from the top corner.
template <class T>
cornerorder sortcorners(T y0, T y1, T y2) {
  static constexpr cornerorder orders[2][2][2] = {{{{2, 1, 0}, {2, 1, 0}}, {{1, 2, 0}, {1, 0, 2}}},
                                                  {{{2, 0, 1}, {0, 2, 1}}, {{0, 1, 2}, {0, 1, 2}}}};
  return orders[y0 < y1][y1 < y2][y0 < y2];
}

// `?:` without a branch. On a small triangle, wrong guesses would cost more than the pixels do.
template <class T>
T choose(bool first, T a, T b) {
  return b ^ ((a ^ b) & (T() - first));
}

// One side of a triangle, in fixed point with 16 bits of fraction. 64 bits hold any corners.
struct edge {
  static constexpr int fractionbits = 16;
  static constexpr int64_t one = 1 << fractionbits;

  // A level edge counts as one row high. Dividing doubles is exact here, and quicker.
  edge(gridpoint from, gridpoint to)
      : from(from),
        slope(int64_t(double(to.x - from.x) * one / (to.y - from.y + (to.y == from.y)))) {}

  // May wrap beyond the edge's ends.
  uint64_t at(int32_t y) const { return from.x * one + uint64_t(y - from.y) * slope; }

  gridpoint from;
  int64_t slope;
};

// The differences of the corners' coordinates must fit 32 bits.
struct trianglewalk {
  trianglewalk(const gridcorners& corners, cornerorder order)
      : top(corners[order.top]),
        middle(corners[order.middle]),
        bottom(corners[order.bottom]),
        topmid(top, middle),
        midbottom(middle, bottom),
        topbottom(top, bottom),
        middleonleft(
            choose<int>(top.y == middle.y, middle.x < top.x, topmid.slope <= topbottom.slope)) {}

  // The row of a pointed top has no pixels. Many a distant triangle has no other.
  bool isempty() const { return bottom.y - top.y <= int(middle.y != top.y); }

  int32_t firstrow() const { return top.y > 0 ? top.y : 0; }

  // Calls row(y, left, right) for every row from firstrow() up to the bottom corner or `height`,
  // whichever comes first. The columns are not clipped, `right` is excluded, and they may cross.
  // The rows are one run, in which the bent side turns at the middle corner without a branch: a
  // small triangle has few rows, and the end of a run of unforeseen length costs more than the
  // few steps of the turn.
  template <class Row>
  [[gnu::always_inline]] void rows(int32_t height, Row row) const {
    const int32_t end = bottom.y < height ? bottom.y : height;
    int32_t y = firstrow();
    if (y >= end) return;
    const uint64_t straightslope = uint64_t(topbottom.slope);
    const uint64_t lowerslope = uint64_t(midbottom.slope);
    const uint64_t turnx = uint64_t(middle.x) << edge::fractionbits;  // midbottom.at(middle.y)
    const bool upper = y < middle.y;
    uint64_t straightx = topbottom.at(y);
    uint64_t bentx = choose(upper, topmid.at(y), midbottom.at(y));
    uint64_t bentslope = choose(upper, uint64_t(topmid.slope), lowerslope);
    do {
      const bool turns = y == middle.y;
      bentx = turns ? turnx : bentx;
      bentslope = turns ? lowerslope : bentslope;
      const uint64_t leftx = middleonleft ? bentx : straightx;
      const uint64_t rightx = middleonleft ? straightx : bentx;
      row(y, column(leftx), column(rightx));
      bentx += bentslope;
      straightx += straightslope;
    } while (++y < end);
  }

  gridpoint top;
  gridpoint middle;
  gridpoint bottom;
  edge topmid;
  edge midbottom;
  edge topbottom;
  bool middleonleft;

 private:
  static int32_t column(uint64_t x) { return int32_t(x >> edge::fractionbits); }
};

}  // namespace tempera::TEMPERA_WIDTH
