/*
 * Transforms arrays of points to camera space and projects those not before the near distance. The
 * vector4 functions share transformeach, which stores each transformed point and calls a projector
 * chosen at compile time; transformpoints gives it one that does nothing, leaving the work to a
 * later projectpoints. The fixed-point function has a scalar loop of its own and keeps unrounded
 * screen positions.
 */
#include "matrix/batch.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "util/simd/float4.h"

namespace tempera {
namespace {

using simd::float4;
using simd::shuffle;

// The matrix by diagonals, so that a point costs three multiplications and no transposition.
struct diagonals {
  // Lane 0 of d0, d1 and d2 holds row0's x, z and y, to meet the point's x, z and y after the
  // shuffles below. Changing one order means changing the other.
  explicit diagonals(const matrix& m)
      : d0{m.row0.x, m.row1.y, m.row2.z, 0},
        d1{m.row0.z, m.row1.x, m.row2.y, 0},
        d2{m.row0.y, m.row1.z, m.row2.x, 0},
        t{m.translation.x, m.translation.y, m.translation.z, 0} {}

  float4 operator()(float4 v) const {
    // The brackets fix the order of the sums and so the rounding: x is ((x * row0.x + z * row0.z)
    // + y * row0.y) + t. The input's w never reaches x, y or z.
    return ((v * d0 + shuffle<2, 0, 1, 3>(v) * d1) + shuffle<1, 2, 0, 3>(v) * d2) + t;
  }

  float4 d0, d1, d2, t;
};

// Compares bit patterns: the same as z < near for a positive near, and decisive for NaN.
bool isbefore(float z, float near) {
  // A negative z has its sign bit set and so compares as a negative integer, before any positive
  // near. A NaN with a clear sign bit compares as beyond it.
  return std::bit_cast<int32_t>(z) < std::bit_cast<int32_t>(near);
}

// Works in the lane order of a projectedvertex's screen position: y, then x. In a parallel view
// every point has the reciprocal of the divisor, so that textures run evenly over the screen.
template <bool Perspective>
struct projector {
  explicit projector(const projection& view, float factor = 1)
      : scale{factor * view.scaley, factor * view.scalex},
        centre{view.centrey, view.centrex},
        fixed(simd::repeat(factor)) {}

  void operator()(float4 point, projectedvertex& out) const {
    const float4 reciprocal =
        Perspective ? simd::approximatereciprocal(shuffle<2, 2, 2, 2>(point)) : fixed;
    const float4 factor = Perspective ? reciprocal * scale : scale;
    const float4 screen =
        simd::tofloat(simd::roundtoint(factor * shuffle<1, 0, 3, 3>(point) + centre));
    // Index 4 picks the first lane of reciprocal, so the record is y, x, reciprocal, reciprocal.
    // The last copy lands in padding, which lets one 16-byte store do.
    const float4 record = __builtin_shufflevector(screen, reciprocal, 0, 1, 4, 4);
    std::memcpy(reinterpret_cast<std::byte*>(&out) + offsetof(projectedvertex, screeny), &record,
                sizeof record);
  }

  float4 scale, centre, fixed;
};

template <class Project>
bool transformeach(const matrix& transform, std::span<const vector4> points,
                   std::span<projectedvertex> out, float near, Project project) {
  assert(out.size() >= points.size());
  const diagonals apply(transform);
  bool anybefore = false;
  for (size_t i = 0; i < points.size(); ++i) {
    const float4 point = apply(std::bit_cast<float4>(points[i]));
    // Stored even for a point before the near distance, since projectpoints reads it back.
    out[i].point = std::bit_cast<vector4>(point);
    if (isbefore(point[2], near)) {
      anybefore = true;
    } else {
      project(point, out[i]);
    }
  }
  return anybefore;
}

}  // namespace

bool transformpoints(const matrix& transform, std::span<const vector4> points,
                     std::span<projectedvertex> out, float near) {
  return transformeach(transform, points, out, near, [](float4, projectedvertex&) {});
}

void projectpoints(std::span<projectedvertex> vertices, const projection& view) {
  const projector<true> project(view);
  for (projectedvertex& vertex : vertices) {
    // Tests again because transformpoints reports only whether some point was before the near
    // distance, not which.
    if (!isbefore(vertex.point.z, view.near)) project(std::bit_cast<float4>(vertex.point), vertex);
  }
}

bool transformprojectpoints(const matrix& transform, std::span<const vector4> points,
                            std::span<projectedvertex> out, const projection& view) {
  return transformeach(transform, points, out, view.near, projector<true>(view));
}

bool transformprojectpointsscaled(const matrix& transform, std::span<const vector4> points,
                                  std::span<projectedvertex> out, const projection& view,
                                  int32_t depth) {
  // With a depth of 512 and a scalex of 256, x is multiplied by 0.5 before the centre is added.
  return transformeach(transform, points, out, view.near, projector<false>(view, 1 / float(depth)));
}

bool transformprojectvertices(const matrix& transform, std::span<const int32_t> coordinates,
                              std::span<transformedvertex> out, const projection& view,
                              depthrange& depths) {
  constexpr int fractionbits = 12;
  // Rounds down, so seven values make two points and the last value is ignored.
  const size_t count = coordinates.size() / 3;
  assert(out.size() >= count);
  bool anybefore = false;
  for (size_t i = 0; i < count; ++i) {
    // The shift drops the fraction and rounds down: 6144 gives 1 and -1 gives -1.
    const auto whole = [&](int axis) { return coordinates[3 * i + axis] >> fractionbits; };
    const vector3 p = tovector(whole(0), whole(1), whole(2));
    vector3 point = transform.transform(p);
    // Only y is summed in an order of its own.
    const vector3& row = transform.row1;
    point.y = ((row.x * p.x + row.z * p.z) + row.y * p.y) + transform.translation.y;
    out[i].point = point;

    if (point.z < depths.least) {
      depths.least = point.z;
    } else if (point.z > depths.most) {
      depths.most = point.z;
    }
    // A float comparison, unlike isbefore, so a NaN depth counts as before.
    if (point.z >= view.near) {
      const float reciprocal = 1 / point.z;
      out[i].screeny = reciprocal * point.y * view.scaley + view.centrey;
      out[i].screenx = reciprocal * point.x * view.scalex + view.centrex;
    } else {
      anybefore = true;
    }
  }
  return anybefore;
}

}  // namespace tempera
