#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "matrix/batch.h"
#include "matrix/vector.h"
#include "rasterizer/trianglesetup.h"
#include "renderer/corners.h"

namespace tempera {

// The part of a triangle that lies at or beyond the near distance, with the triangle's winding.
struct clippedpolygon {
  std::array<trianglecorner, 4> corners;
  std::array<int, 4> fogfactors{};
  int count = 0;
};

// `points` are the corners in camera space. A corner before the near distance needs only its
// colour, texture coordinates and fog factor. The corners that the cut makes are not rounded to
// whole pixels. In a parallel view they are divided by the `divisor`, as the other corners are, in
// place of the near distance, and take its reciprocal. Their fog factors are limited after they
// are taken between the `fog` of the cut edge's ends.
clippedpolygon clipnear(const std::array<trianglecorner, 3>& corners,
                        const std::array<vector3, 3>& points, const projection& view,
                        std::optional<float> divisor = {}, const unlimitedfogfactors& fog = {});

}  // namespace tempera
