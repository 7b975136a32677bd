/*
 * Cuts a triangle at the near distance into a polygon of 0, 3 or 4 corners. The loop takes the
 * corners in order, copies those to keep and puts in place of another one a cut on each edge that
 * leads to a kept neighbour. The depths fix how far along the edge a cut lies, and that fraction
 * gives the new corner its position, colour, texture coordinates and fog factor.
 */
#include "renderer/nearclip.h"

#include <algorithm>

#include "util/arithmetic.h"
#include "util/colour.h"

namespace tempera {
namespace {

// How far along an edge a cut lies, in 65536ths.
int cutweight(float fraction) {
  // A fraction of 0.5 gives 32767, which takes a channel running from 0 to 200 to 99.
  return std::clamp(trunctoint(fraction * UINT16_MAX), 0, UINT16_MAX);
}

uint32_t lerpcolour(uint32_t from, uint32_t to, int weight) {
  const auto lerp = [=](int a, int b) { return a + ((b - a) * weight >> 16); };
  return withalpha(maprgb(lerp, from, to), lerp(alphaof(from), alphaof(to)));
}

}  // namespace

clippedpolygon clipnear(const std::array<trianglecorner, 3>& corners,
                        const std::array<vector3, 3>& points, const projection& view,
                        std::optional<float> divisor, const unlimitedfogfactors& fog) {
  const float reciprocal = 1 / divisor.value_or(view.near);
  clippedpolygon polygon;
  const auto append = [&](const trianglecorner& corner, int factor) {
    polygon.corners[polygon.count] = corner;
    polygon.fogfactors[polygon.count++] = factor;
  };
  const auto cut = [&](int from, int to) {
    // `from` lies before the near distance and `to` does not, so the depth difference is above 0.
    const float fraction = (view.near - points[from].z) / (points[to].z - points[from].z);
    const auto lerp = [=](float a, float b) { return (b - a) * fraction + a; };
    const int weight = cutweight(fraction);
    append({.x = lerp(points[from].x, points[to].x) * view.scalex * reciprocal + view.centrex,
            .y = lerp(points[from].y, points[to].y) * view.scaley * reciprocal + view.centrey,
            .reciprocal = reciprocal,
            .colour = lerpcolour(corners[from].colour, corners[to].colour, weight),
            .u = lerp(corners[from].u, corners[to].u),
            .v = lerp(corners[from].v, corners[to].v)},
           clampfogfactor(fog[from] + ((fog[to] - fog[from]) * weight >> 16)));
  };
  const auto iskept = [&](int corner) { return points[corner].z >= view.near; };

  for (int corner = 0; corner < 3; ++corner) {
    if (iskept(corner)) {
      append(corners[corner], clampfogfactor(fog[corner]));
      continue;
    }
    // Taking the previous neighbour first keeps the winding: with only corner 0 cut off, the order
    // is cut 0-2, cut 0-1, 1, 2.
    for (const int neighbour : {(corner + 2) % 3, (corner + 1) % 3}) {
      if (iskept(neighbour)) cut(corner, neighbour);
    }
  }
  return polygon;
}

}  // namespace tempera
