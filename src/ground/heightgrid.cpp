/*
 * Looks up heights and normals on a square grid. A shift splits a world position into its tile and
 * a mask into its fraction, then bilinear blends the four corner heights; normals come from the
 * neighbouring vertices.
 */
#include "ground/heightgrid.h"

#include <cmath>

#include "runtime/checks.h"
#include "util/arithmetic.h"

namespace tempera {

void heightgrid::requiretile(groundpoint at) const {
  requireindex("tx", at.x, width);
  requireindex("tz", at.z, height);
}

void heightgrid::requirevertex(groundpoint at) const {
  requirerange("x", at.x, 0, width);
  requirerange("z", at.z, 0, height);
}

int32_t heightgrid::heightat(int32_t x, int32_t z) const {
  const groundpoint at = tileat(x, z);
  if (!hastile(at)) return 0;
  return bilinear(at, {x & (tilesize() - 1), z & (tilesize() - 1)});
}

int32_t heightgrid::surfaceheightat(int32_t x, int32_t z) const {
  groundpoint at = tileat(x, z);
  groundpoint fraction{x & (tilesize() - 1), z & (tilesize() - 1)};
  // A position on the far edge belongs to no tile, so it moves to the last one: with 10 tiles of
  // 128, x = 1280 becomes tile 9, fraction 128.
  const auto closeedge = [&](int32_t& tile, int32_t& within, int last) {
    if (tile == last && within == 0) {
      tile = last - 1;
      within = tilesize();
    }
  };
  closeedge(at.x, fraction.x, width);
  closeedge(at.z, fraction.z, height);
  if (!hastile(at)) return 0;
  return bilinear(at, fraction);
}

int32_t heightgrid::bilinear(groundpoint at, groundpoint fraction) const {
  const auto between = [&](wrapping from, wrapping to, int32_t within) {
    // The weights add up to the tile size, so the shift divides them out: 100 to 200 at 32 of 128
    // gives 16000 >> 7 = 125.
    return (to * within + from * (tilesize() - within)) >> tileshift;
  };
  const auto alongx = [&](int row) {
    return between((*this)[{at.x, row}], (*this)[{at.x + 1, row}], fraction.x);
  };
  return int32_t(between(alongx(at.z), alongx(at.z + 1), fraction.z));
}

vector3 heightgrid::normal(groundpoint vertex) const {
  constexpr float run = 256;  // between a vertex's two neighbours, whatever the tile size
  const auto [x, z] = vertex;
  if (x == 0 || x == width || z == 0 || z == height) return {};
  const wrapping dx = wrapping((*this)[{x + 1, z}]) - (*this)[{x - 1, z}];
  const wrapping dz = wrapping((*this)[{x, z + 1}]) - (*this)[{x, z - 1}];
  const float square = float(int32_t(dz * dz)) + float(int32_t(dx * dx)) + run * run;
  // Up is negative y, so flat ground gives (0, -1, 0).
  return vector3{float(int32_t(dx)), -run, float(int32_t(dz))} * (1 / std::sqrt(square));
}

}  // namespace tempera
