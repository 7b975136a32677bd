#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "matrix/matrix.h"
#include "matrix/vector.h"

// Transforms and projections of many points at once. The output must be at least as long as the
// input. Those with a result tell whether any point lies before the near distance; the screen
// position and reciprocal of such a point are left as they were.
namespace tempera {

struct projection {
  float near;
  float centrex;
  float centrey;
  float scalex;
  float scaley;
};

struct projectedvertex {
  vector4 point;     // camera space
  float screeny;     // a whole number
  float screenx;     // a whole number
  float reciprocal;  // approximately 1 / point.z; in a parallel view 1 / the divisor
  float padding;
};

struct transformedvertex {
  vector3 point;  // camera space
  float screeny;  // not rounded
  float screenx;
};

struct depthrange {
  void include(float depth) {
    least = std::min(least, depth);
    most = std::max(most, depth);
  }

  float least;
  float most;
};

bool transformpoints(const matrix& transform, std::span<const vector4> points,
                     std::span<projectedvertex> out, float near);

// Projects what transformpoints has written.
void projectpoints(std::span<projectedvertex> vertices, const projection& view);

bool transformprojectpoints(const matrix& transform, std::span<const vector4> points,
                            std::span<projectedvertex> out, const projection& view);

// A parallel projection: every point is divided by `depth` in place of its own, and takes
// 1 / `depth` as its reciprocal.
bool transformprojectpointsscaled(const matrix& transform, std::span<const vector4> points,
                                  std::span<projectedvertex> out, const projection& view,
                                  int32_t depth);

// Takes (x, y, z) triples in 20.12 fixed point and widens `depths` by them. A point that lowers
// the least depth is not compared with the greatest.
bool transformprojectvertices(const matrix& transform, std::span<const int32_t> coordinates,
                              std::span<transformedvertex> out, const projection& view,
                              depthrange& depths);

}  // namespace tempera
