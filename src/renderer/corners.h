#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "matrix/batch.h"
#include "rasterizer/trianglesetup.h"
#include "util/arithmetic.h"

// What model faces and ground triangles have in common between projection and filler.
namespace tempera {

// Whether the corners are all to the left, or all to the right, of a clip that is `width` wide.
inline bool isoffscreen(const projectedvertex& a, const projectedvertex& b,
                        const projectedvertex& c, float width) {
  return (a.screenx < 0 && b.screenx < 0 && c.screenx < 0) ||
         (a.screenx > width && b.screenx > width && c.screenx > width);
}

// Whether the corners run anticlockwise on the screen; false for a triangle seen edge-on.
inline bool isfrontfacing(const projectedvertex& a, const projectedvertex& b,
                          const projectedvertex& c) {
  return (a.screenx - b.screenx) * (c.screeny - b.screeny) >
         (c.screenx - b.screenx) * (a.screeny - b.screeny);
}

// A corner of a triangle, as yet without texture coordinates.
inline trianglecorner cornerat(const projectedvertex& vertex, uint32_t colour) {
  return {vertex.screenx, vertex.screeny, vertex.reciprocal, colour};
}

// A fog factor tells how much of a corner shows through the fog.
inline constexpr int mostfog = 16;
inline constexpr int leastfog = 255;

// One for each corner.
using fogfactors = std::array<int, 3>;

inline int clampfogfactor(int64_t factor) {
  return int(std::clamp<int64_t>(factor, mostfog, leastfog));
}

// A factor before it is limited changes evenly along an edge, so that a point between two
// corners takes its factor between theirs.
using unlimitedfogfactors = std::array<int64_t, 3>;

inline int64_t unlimiteddepthfog(const projectedvertex& corner, float far) {
  return trunctoint(far - corner.point.z);
}

inline int depthfogfactor(const projectedvertex& corner, float far) {
  return clampfogfactor(unlimiteddepthfog(corner, far));
}

// `depth` is how far the corner lies below the top of the fog. Deeper than the factor's floor it
// goes on falling, so that a cut between a deep corner and a shallow one takes its own height's
// factor; only a depth too great to truncate is held at 2^31.
inline int64_t unlimitedheightfog(float depth) {
  return int64_t(leastfog) - (depth >= 0x1p31F ? int64_t(1) << 31 : trunctoint(depth));
}

}  // namespace tempera
