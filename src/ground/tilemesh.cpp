/*
 * Gathers a tile's vertices and triangles in growable vectors, sharing vertices where it can, and
 * copies them to the pool once the mesh is finished.
 */
#include "ground/tilemesh.h"

#include <algorithm>

#include "util/arithmetic.h"

namespace tempera {

tilemesh::tilemesh(const heightgrid& heights, groundpoint at) : heights_(heights) {
  const groundpoint origin = heights.worldposition(at);
  origin_ = {float(origin.x), float(origin.z)};
}

vector4 tilemesh::vertexat(tilepoint position, int32_t lift, float fogdepth) const {
  vector4 vertex = vertexatheight(position, 0, fogdepth);
  const wrapping y =
      wrapping(heights_.surfaceheightat(trunctoint(vertex.x), trunctoint(vertex.z))) + lift;
  vertex.y = float(int32_t(y));
  return vertex;
}

uint8_t tilemesh::addvertex(const vector4& vertex) {
  const auto same = [&](const vector4& other) {
    return other.x == vertex.x && other.z == vertex.z;
  };
  // The search skips the four corners, so the mesh must hold them before the first call.
  const auto found = std::find_if(vertices.begin() + tilecornercount, vertices.end(), same);
  // Taken before push_back, which can invalidate `found`. A 257th vertex would get index 256,
  // which wraps to 0.
  const auto index = uint8_t(found - vertices.begin());
  if (found == vertices.end()) vertices.push_back(vertex);
  return index;
}

void tilemesh::store(memorymanager& pool, tile& target) const {
  // Held in a local until the triangles are copied too: if that throws, the target still has its
  // old vertices.
  const auto storedvertices = pool.copyarray(std::span(vertices));
  target.triangles = pool.copyarray(std::span(triangles));
  target.vertices = storedvertices;
  target.visiblecount = int(std::ranges::count_if(
      triangles, [](const tiletriangle& each) { return each.kind != trianglekind::hidden; }));
}

}  // namespace tempera
