#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "rasterizer/trianglesetup.h"
#include "rasterizer/walk.h"
#include "util/arithmetic.h"
#include "util/simd/float4.h"
#include "util/simd/widepixels.h"

// What varies over a triangle: colour, texture coordinates and the weights of three textures. Each
// starts at the walk's first row and has the same three moves: startspan to a row's first drawn
// pixel, advance by one vector, and nextrow. Where each steps or starts afresh shows in the pixels,
// so it is counted in pixels from the start of the span and does not depend on the vector's width.
namespace tempera::TEMPERA_WIDTH {

using namespace simd;

struct sortedtriangle {
  const std::array<trianglecorner, 3>& corners;  // as given
  cornerorder order;
  trianglewalk walk;
  const std::optional<std::array<screenpoint, 3>>& blendcorners;
};

// The change of four values for each column and each row, given how they change along two sides.
struct gradient {
  gradient(float dx1, float dy1, float4 change1, float dx2, float dy2, float4 change2) {
    const float4 scale = approximatereciprocal(repeat(dx1 * dy2 - dy1 * dx2));
    x = (change1 * dy2 - change2 * dy1) * scale;
    y = (change2 * dx1 - change1 * dx2) * scale;
  }

  float4 x;
  float4 y;
};

// Blue, green, red and alpha in 8.8 fixed point, which wrap. The colour changes every four pixels.
class colourplane {
 public:
  // `tostep` turns a gradient into colour words.
  template <class Step>
  colourplane(const sortedtriangle& triangle, Step tostep) {
    const cornerorder order = triangle.order;
    const trianglewalk& walk = triangle.walk;
    const uint32_t topcolour = triangle.corners[order.top].colour;
    const auto change = [&](int corner) {
      return tofloat(bytesof(triangle.corners[corner].colour) - bytesof(topcolour)) * 256;
    };
    const gradient slope(float(walk.middle.x - walk.top.x), float(walk.middle.y - walk.top.y),
                         change(order.middle), float(walk.bottom.x - walk.top.x),
                         float(walk.bottom.y - walk.top.y), change(order.bottom));
    stepx_ = tostep(slope.x);
    stepy_ = tostep(slope.y);
    gradientx_ = slope.x;
    gradienty_ = slope.y;

    // The top corner's own colour lies one pixel to its left.
    const words top = widen(broadcast(topcolour)).first * repeatwords(256, 256, 256, 257);
    top_ = top;
    row_ = top + stepx_ * (quadnumbers() * 4 + uint16_t(1 - walk.top.x)) +
           stepy_ * uint16_t(walk.firstrow() - walk.top.y);
  }

  void startspan(int32_t x) { quads_ = row_ + stepx_ * uint16_t(x); }
  void advance() { quads_ += stepx_ * lanes; }
  // Moves every value of each lane by the same amount.
  void shift(words by) { row_ += by; }
  // Moves the lanes whose top corner is at an end of the word half a byte inside.
  void leaveends() {
    row_ += (words(top_ == 0) & 128) | (words(top_ == UINT16_MAX) & uint16_t(-127));
  }
  // Gives the lanes of `mask` the constant `value`.
  void hold(words mask, words value) {
    stepx_ &= ~mask;
    stepy_ &= ~mask;
    row_ = (row_ & ~mask) | value;
  }
  void nextrow() { row_ += stepy_; }

  widepixels whole() const { return {quads_, quads_}; }

  // For a span's last `count` pixels. When they end in a group of three, its last is two steps on.
  // A count beyond the vector ends no group. The test is on whole lanes, whose count is broadcast
  // as the store's mask needs it.
  widepixels last(int count) const {
    using lanemask = int32_t __attribute__((vector_size(sizeof(pixels))));
    const lanemask endsgroup = lanemask(lanenumbers() | 3) == lanemask(broadcast(uint32_t(count)));
    return {quads_, quads_ + (stepx_ * 2 & words(endsgroup))};
  }

  widepixels perpixel() const {
    const words first = quads_ + stepx_ * (pairnumbers() & 1);
    return {first, first + stepx_ * 2};
  }

  // Per channel, as the steps were made from them.
  float4 gradientx() const { return gradientx_; }
  float4 gradienty() const { return gradienty_; }

 private:
  words stepx_;
  words stepy_;
  float4 gradientx_;
  float4 gradienty_;
  words top_;
  words row_;
  words quads_{};
};

// Texture coordinates in perspective: u and v in the two words of each pixel. They are exact at
// every 16th pixel of a span, and in between move in steps that are worked out every 8.
class textureplane {
 public:
  static constexpr int period = 16;

  explicit textureplane(const sortedtriangle& triangle) {
    const auto& [a, b, c] = triangle.corners;
    const auto values = [](const trianglecorner& corner) {
      return float4{corner.u, corner.v, 1, 1} * corner.reciprocal;
    };
    const gradient slope(b.x - a.x, b.y - a.y, values(b) - values(a), c.x - a.x, c.y - a.y,
                         values(c) - values(a));
    const float4 origin = (values(a) - a.y * slope.y) - a.x * slope.x;
    stepx_ = split(slope.x, slope.x);
    stepy_ = split(slope.y, slope.y);
    row_ = split(origin, origin + 8 * slope.x).plus(float(triangle.walk.firstrow()), stepy_);
  }

  void startspan(int32_t x) {
    ahead_ = row_.plus(float(x), stepx_);
    exact_ = ahead_.divide();
    restart();
  }

  // `done` counts the pixels of the present period so far.
  void advance(int done) {
    start_ += pairstep_ * (lanes / 2);
    if (done == period) {
      restart();
    } else if (done == period / 2) {
      const int4 middle = shuffle<2, 3, 2, 3>(exact_);
      ahead_ = ahead_.plus(period, stepx_);
      exact_ = ahead_.divide();
      pairstep_ = spread(wrappingdifference(exact_, middle) >> 2);
    }
  }

  void nextrow() { row_ = row_.plus(1, stepy_); }

  words coordinates() const { return start_ + pairstep_ * pairnumbers(); }

 private:
  // u / z and v / z over 1 / z, at one pixel in lanes 0 and 1 and 8 pixels on in lanes 2 and 3.
  struct fractions {
    fractions plus(float times, const fractions& step) const {
      return {above + times * step.above, below + times * step.below};
    }
    int4 divide() const { return roundtoint(above * approximatereciprocal(below)); }

    float4 above;
    float4 below;
  };

  static fractions split(float4 here, float4 further) {
    return {__builtin_shufflevector(here, further, 0, 1, 4, 5),
            __builtin_shufflevector(here, further, 2, 3, 6, 7)};
  }

  // The low words of lanes 0 and 1, for every pixel.
  static words spread(int4 uv) { return repeatwords<0, 2, 0, 2>(uv); }

  void restart() {
    const int4 change = wrappingdifference(shuffle<2, 3, 2, 3>(exact_), exact_);
    start_ = spread(exact_) + (spread(change >> 3) & repeatwords(0, 0, UINT16_MAX, UINT16_MAX));
    pairstep_ = spread(change >> 2);
  }

  fractions stepx_;
  fractions stepy_;
  fractions row_;
  fractions ahead_{};  // at a multiple of 16 pixels into the span
  int4 exact_{};       // the same, divided
  words start_{};      // of the vector's first pair
  words pairstep_{};
};

// The share of each corner's texture, of 32767. The weights are carried down the left edge and
// change, with saturation, after each pair of pixels.
class weightplane {
 public:
  explicit weightplane(const sortedtriangle& triangle) : middlerow_(triangle.walk.middle.y) {
    const trianglewalk& walk = triangle.walk;
    const auto& [a, b, c] = triangle.corners;
    determinant_ = determinant(a, b, c);

    // Each plane is the whole at its own corner and nothing at the other two. A piece of a larger
    // triangle takes that triangle's planes, measured from its top corner.
    float4 top = tofloat((int4{0, 1, 2, 3} == triangle.order.top) & full);
    planes(a, b, c, determinant_);
    if (triangle.blendcorners) {
      const auto& [p, q, r] = *triangle.blendcorners;
      // A larger triangle whose rounded corners are in line draws nothing, nor do its pieces.
      const float whole = determinant(p, q, r);
      if (whole == 0) {
        determinant_ = 0;
      } else {
        planes(p, q, r, whole);
        top = float4{float(full)} + float(walk.top.x - gridof(p.x)) * stepx_ +
              float(walk.top.y - gridof(p.y)) * stepy_;
      }
    }
    pixelstep_ = truncatetoint(stepx_ + 0.5F);
    pairstep_ = repeatwords<0, 2, 4, 6>(truncatetoint(2 * stepx_ + 0.5F));

    const auto along = [&](const edge& left) {
      return float(walk.middleonleft ? left.slope : walk.topbottom.slope) / edge::one * stepx_ +
             stepy_;
    };
    upperstep_ = along(walk.topmid);
    lowerstep_ = along(walk.midbottom);
    const int32_t skipped = walk.firstrow() - walk.top.y;
    const int32_t lowerskipped = walk.middleonleft && walk.middle.y < 0 ? -walk.middle.y : 0;
    row_ = top + float(skipped - lowerskipped) * upperstep_ + float(lowerskipped) * lowerstep_;
  }

  // Corners in line have no weights.
  bool isdegenerate() const { return determinant_ == 0; }

  // `clipped` pixels of the row lie to the left of the clip.
  void startspan(int32_t clipped) {
    pairs_ = saturatewords(roundtoint(row_));
    if (clipped > 0) {
      int4 weights{};
      for (int i = 0; i < 3; ++i) {
        weights[i] = int32_t(wrapping(clipped) * int16_t(pixelstep_[i]) + int16_t(pairs_[i]));
      }
      pairs_ = saturatewords(weights);
    }
    // One step at a time, since a multiple of the step could wrap.
    for (int i = 0; i < lanes / 2 - 1; ++i) {
      pairs_ = addsigned(pairs_, pairstep_ & words(pairnumbers() > uint16_t(i)));
    }
  }

  void advance() {
    for (int i = 0; i < lanes / 2; ++i) pairs_ = addsigned(pairs_, pairstep_);
  }

  void nextrow(int32_t y) { row_ += y < middlerow_ ? upperstep_ : lowerstep_; }

  template <int Corner>
  widepixels weight() const {
    return {repeatinquads<Corner>(pairs_), repeatinquads<Corner + 4>(pairs_)};
  }

 private:
  static constexpr int full = INT16_MAX;

  static float gridof(float position) { return std::floor(position + 0.5F); }

  template <class Corner>
  static float determinant(const Corner& a, const Corner& b, const Corner& c) {
    return (gridof(b.x) - gridof(a.x)) * (gridof(c.y) - gridof(a.y)) -
           (gridof(c.x) - gridof(a.x)) * (gridof(b.y) - gridof(a.y));
  }

  template <class Corner>
  void planes(const Corner& a, const Corner& b, const Corner& c, float determinant) {
    const float dx1 = gridof(b.x) - gridof(a.x);
    const float dy1 = gridof(b.y) - gridof(a.y);
    const float dx2 = gridof(c.x) - gridof(a.x);
    const float dy2 = gridof(c.y) - gridof(a.y);
    stepx_ = float4{dy1 - dy2, dy2, -dy1} * full / determinant;
    stepy_ = float4{dx2 - dx1, -dx2, dx1} * full / determinant;
  }

  int32_t middlerow_;
  float determinant_;
  float4 stepx_;
  float4 stepy_;
  float4 upperstep_;  // from one row to the next, above the middle corner
  float4 lowerstep_;
  float4 row_;
  int4 pixelstep_;  // only the low word of each counts
  words pairstep_;
  words pairs_{};  // four words for each pair of pixels
};

}  // namespace tempera::TEMPERA_WIDTH
