#pragma once

#include <cstdint>
#include <vector>

#include "ground/heightgrid.h"
#include "ground/tile.h"
#include "matrix/vector.h"

namespace tempera {

// A position within a tile, from its origin.
struct tilepoint {
  float x;
  float z;
};

// The vertices and triangles of a tile while it is built or split, outside the pool.
class tilemesh {
 public:
  tilemesh(const heightgrid& heights, groundpoint at);

  // The vertex that stands `lift` below the ground at a position.
  vector4 vertexat(tilepoint position, int32_t lift, float fogdepth) const;
  // The vertex at a position and height of its own.
  vector4 vertexatheight(tilepoint position, float y, float fogdepth) const {
    return {origin_.x + position.x, y, origin_.z + position.z, fogdepth};
  }
  tilepoint positionof(const vector4& vertex) const {
    return {vertex.x - origin_.x, vertex.z - origin_.z};
  }

  // An earlier vertex at the same x and z serves in its place, unless that is a corner of the tile.
  // The index is right only while the mesh fits.
  uint8_t addvertex(const vector4& vertex);
  bool fits() const { return vertices.size() <= maxtilevertices; }

  // Copies the mesh into the pool, for a tile that stays as it was if that fails.
  void store(memorymanager& pool, tile& target) const;

  std::vector<vector4> vertices;
  std::vector<tiletriangle> triangles;

 private:
  const heightgrid& heights_;
  tilepoint origin_;
};

}  // namespace tempera
