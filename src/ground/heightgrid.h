#pragma once

#include <cstdint>
#include <span>

#include "matrix/vector.h"
#include "util/arithmetic.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/memorymanager.h"

namespace tempera {

// A place on the ground's plane: a tile, a grid vertex, a shadow cell or a world position.
struct groundpoint {
  int32_t x;
  int32_t z;
};

// The heights at the corners of `width` x `height` square tiles. A smaller height is higher.
class heightgrid {
 public:
  // `heights` has a run of height + 1 for each x.
  heightgrid(memorymanager& pool, int width, int height, int tileshift,
             std::span<const int32_t> heights)
      : width(width), height(height), tileshift(tileshift), heights_(pool.copyarray(heights)) {}

  int32_t tilesize() const { return 1 << tileshift; }
  groundpoint tileat(int32_t x, int32_t z) const { return {x >> tileshift, z >> tileshift}; }
  groundpoint worldposition(groundpoint at) const { return {at.x << tileshift, at.z << tileshift}; }

  // A world position measured from the origin of a tile, in whole units.
  groundpoint withintile(groundpoint at, const vector4& position) const {
    const groundpoint origin = worldposition(at);
    return {int32_t(wrapping(trunctoint(position.x)) - origin.x),
            int32_t(wrapping(trunctoint(position.z)) - origin.z)};
  }

  // Whether the tile is on the grid, with at least `margin` more beyond it along both axes.
  bool hastile(groundpoint at, int margin = 0) const {
    return at.x >= 0 && at.x < width - margin && at.z >= 0 && at.z < height - margin;
  }
  int tileindex(groundpoint at) const { return at.x * height + at.z; }
  int vertexindex(groundpoint at) const { return at.x * (height + 1) + at.z; }

  // Each refuses what is off the grid.
  void requiretile(groundpoint at) const;
  void requirevertex(groundpoint at) const;

  int32_t operator[](groundpoint vertex) const { return heights_[vertexindex(vertex)]; }

  // Bilinear, at a world position; 0 off the grid.
  int32_t heightat(int32_t x, int32_t z) const;
  // The same, but the far edges of the last tiles, which stand on the grid's last vertices, are on
  // it too.
  int32_t surfaceheightat(int32_t x, int32_t z) const;

  // Of length 1, but 0 on the border.
  vector3 normal(groundpoint vertex) const;

  int width;
  int height;
  int tileshift;

 private:
  // Within a tile, `fraction` along each axis from its origin, up to a whole tile.
  int32_t bilinear(groundpoint at, groundpoint fraction) const;

  allocatedmemory<int32_t> heights_;
};

}  // namespace tempera
