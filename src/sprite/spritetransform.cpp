#include "sprite/spritetransform.h"

#include <algorithm>
#include <cmath>

#include "util/arithmetic.h"

namespace tempera {
namespace {

constexpr int32_t texel = 1 << texelfractionbits;

// One coordinate of the three corners.
struct coordinates {
  coordinates withoutborder(extent horizontal, extent vertical) const {
    if (horizontal.full() == horizontal.size && vertical.full() == vertical.size) return *this;
    const float column = across() / float(horizontal.full());
    const float row = down() / float(vertical.full());
    const float left = float(horizontal.before) * column;
    const float top = float(vertical.before) * row;
    return {topleft + left + top, topright - float(horizontal.after) * column + top,
            bottomleft + left - float(vertical.after) * row};
  }

  float across() const { return topright - topleft; }
  float down() const { return bottomleft - topleft; }

  float topleft;
  float topright;
  float bottomleft;
};

// One axis of the bounding box, before the clip cuts it, so that no clip moves a sample.
struct cover {
  interval pixels;
  wrapping sixteenths;  // of a pixel, from the centre of the corners to the first sample
};

cover coverof(const coordinates& corners) {
  const auto [p0, p1, p2] = corners;
  const float p3 = corners.across() + p2;
  const float least = std::min({p0, p1, p2, p3});
  const float most = std::max({p0, p1, p2, p3});
  const float span = most - least;
  if (!(span >= 0)) return {};
  const float centre = (p3 + p0 + p1 + p2) * 0.25F;
  // Far enough out that the clip is all that counts, and the sums fit. The first pixel is the one
  // that the edge falls in, on either side of 0.
  constexpr float far = 0x1p60F;
  const auto first = int64_t(std::floor(std::clamp(least, -far, far)));
  const auto count = int64_t(std::min(span, far));
  return {interval::from(first, count), trunctoint(least * 16 + 8 - centre * 16)};
}

// The steps, from 0 on, after which a coordinate lies in a row or column of `size` texels.
interval stepsinside(int64_t start, int64_t step, int32_t size) {
  const int64_t limit = std::min(int64_t(size) * texel, int64_t(1) << 31);
  if (step == 0) return {0, interval{0, limit}.contains(start) ? INT32_MAX : 0};
  const int64_t entered = step > 0 ? start : limit - 1 - start;
  const int64_t speed = std::abs(step);
  return {entered < 0 ? stepstocover(-entered, speed) : 0, stepstocover(limit - entered, speed)};
}

// size x edge x texel / determinant, when that is a whole number that fits. The product through the
// reciprocal may fall just short of it, and a step of 4095 in place of 4096 shows one texel of an
// odd-sized sprite twice.
std::optional<int32_t> wholequotient(int32_t size, float edge, float determinant) {
  const double product = double(size) * edge;
  if (std::fma(double(size), double(edge), -product) != 0) return {};
  const double numerator = product * texel;
  const double quotient = std::round(numerator / determinant);
  if (!(std::fabs(quotient) < 0x1p31) || std::fma(quotient, double(determinant), -numerator) != 0)
    return {};
  return int32_t(quotient);
}

}  // namespace

texelpoint spritetransform::at(int64_t column, int64_t row) const {
  const wrapping x = int32_t(column - bounds.columns.begin);
  const wrapping y = int32_t(row - bounds.rows.begin);
  return {int32_t(origin.u + x * across.u + y * down.u),
          int32_t(origin.v + x * across.v + y * down.v)};
}

interval spritetransform::columns(int64_t row) const {
  const int64_t left = bounds.columns.begin;
  const texelpoint start = at(left, row);
  const interval steps =
      stepsinside(start.u, across.u, spritewidth) & stepsinside(start.v, across.v, spriteheight);
  return interval{left + steps.begin, left + steps.end} & bounds.columns;
}

std::optional<spritetransform> setspritetransform(const parallelogram& corners, extent horizontal,
                                                  extent vertical, const box& clip) {
  const auto& [p0, p1, p2] = corners;
  const coordinates x = coordinates{p0.x, p1.x, p2.x}.withoutborder(horizontal, vertical);
  const coordinates y = coordinates{p0.y, p1.y, p2.y}.withoutborder(horizontal, vertical);
  const cover columns = coverof(x);
  const cover rows = coverof(y);
  const box whole{columns.pixels, rows.pixels};
  const box bounds = whole & clip;
  const float determinant = y.down() * x.across() - x.down() * y.across();
  if (bounds.empty() || !std::isnormal(determinant)) return {};

  const auto gradient = [&](extent axis, float edge) {
    return wholequotient(axis.size, edge, determinant)
        .value_or(trunctoint(float(axis.size) * (1 / determinant) * edge * texel));
  };
  const texelpoint across{gradient(horizontal, y.down()), gradient(vertical, -y.across())};
  const texelpoint down{gradient(horizontal, -x.down()), gradient(vertical, x.across())};
  // The centre of the corners maps to the middle of the stored pixels.
  const auto first = [&](extent axis, int32_t percolumn, int32_t perrow) {
    return int32_t(wrapping(axis.size) * (texel / 2) + (rows.sixteenths * perrow >> 4) +
                   (columns.sixteenths * percolumn >> 4));
  };
  const texelpoint origin{first(horizontal, across.u, down.u), first(vertical, across.v, down.v)};

  // The clip cuts the box; the samples inside stay where they were.
  spritetransform map{whole, origin, across, down, horizontal.size, vertical.size};
  map.origin = map.at(bounds.columns.begin, bounds.rows.begin);
  map.bounds = bounds;
  return map;
}

}  // namespace tempera
