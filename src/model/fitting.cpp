/*
 * Fits a model to the terrain around its world position. conformtoground checks the function mask,
 * brings the bounds up to date and lets needsfitting decide whether there is anything to do, then
 * runs one mode. Four modes change only y, vertex by vertex through movevertices; tilt turns and
 * shifts the whole model with the general edits. Vertices are relative to fit.position while grid
 * heights are not, so the position's y is taken off each height.
 */
#include "model/fitting.h"

#include <algorithm>
#include <cmath>

#include "matrix/angles.h"
#include "model/edits.h"
#include "model/lighting.h"
#include "util/arithmetic.h"

namespace tempera {
namespace {

// A world rectangle, edges included.
struct footprint {
  // Whether it lies on the grid and keeps out of the last tiles along both axes.
  bool isinside(const heightgrid& grid) const {
    // With a shift of 7 and a width of 104, maxx may reach 13183, the end of tile 102; tile 103 is
    // the last and is kept out of.
    return minx >= 0 && (maxx >> grid.tileshift) < grid.width - 1 && minz >= 0 &&
           (maxz >> grid.tileshift) < grid.height - 1;
  }

  // Whether the four grid vertices that enclose it are all at height y.
  bool islevel(const heightgrid& grid, int32_t y) const {
    // The lower edges round down to a grid vertex and the upper ones up: at a shift of 7, 100
    // gives 0 and 130 gives 2, while 128 stays at 1.
    const auto below = [&](int64_t least) { return least >> grid.tileshift; };
    const auto above = [&](int64_t most) { return below(most + grid.tilesize() - 1); };
    for (const int64_t x : {below(minx), above(maxx)}) {
      for (const int64_t z : {below(minz), above(maxz)}) {
        // The bounds of a model without vertices are crossed, and pass for inside anything.
        if (x < 0 || x > grid.width || z < 0 || z > grid.height) return false;
        if (grid[{int32_t(x), int32_t(z)}] != y) return false;
      }
    }
    return true;
  }

  // 64 bits wide, so that a position plus a bound cannot overflow.
  int64_t minx, maxx, minz, maxz;
};

// Runs `move(y, x, z)` for each vertex whose world position (x, z) is on the grounds of the fit.
// Those that are not drawn must, in most modes, keep out of the last tiles too.
template <class Move>
void movevertices(model& mesh, const groundfit& fit, Move move) {
  // A vertex off the grounds keeps its height. `move` gets y by reference and changes it in place.
  // The second grid is dereferenced without a test, since needsfitting has already turned away a
  // null one.
  for (int i = 0; i < mesh.vertexcount; ++i) {
    vector4& vertex = mesh.positions[i];
    const auto x = int32_t(wrapping(trunctoint(vertex.x)) + fit.position[0]);
    const auto z = int32_t(wrapping(trunctoint(vertex.z)) + fit.position[2]);
    const int margin = i >= mesh.drawnvertexcount && fit.mode != fitmode::follow;
    const auto ison = [&](const heightgrid& grid) {
      return grid.hastile(grid.tileat(x, z), margin);
    };
    if (ison(fit.first) && (!fit.usessecond() || ison(*fit.second))) move(vertex.y, x, z);
  }
}

// Each vertex shifts by the ground's height less the model's: with ground at -200 and the model at
// -180, y goes from -50 to -70.
void follow(model& mesh, const groundfit& fit) {
  movevertices(mesh, fit, [&](float& y, int32_t x, int32_t z) {
    y = (float(fit.first.heightat(x, z)) + y) - float(fit.position[1]);
  });
}

// The shift is full at y = 0 and shrinks to nothing where the share of miny, in 65536ths, reaches
// `packed`. With miny -200, `packed` 65536 and a drop of 40, y = -50 has share 16384 and moves by
// 30. Both values are divisors, hence the test for zero.
void fade(model& mesh, const groundfit& fit) {
  if (mesh.bounds.miny == 0 || fit.packed == 0) return;
  movevertices(mesh, fit, [&](float& y, int32_t x, int32_t z) {
    const wrapping share = (wrapping(trunctoint(y)) << 16) / mesh.bounds.miny;
    if (int32_t(share) >= fit.packed) return;
    const wrapping drop = wrapping(fit.first.heightat(x, z)) - fit.position[1];
    y += float(int32_t((fit.packed - share) * drop / fit.packed));
  });
}

// With bounds from -200 to 0, a vertex at -200 lands on the second grid's height and one at 0
// lands 200 above that value.
void hang(model& mesh, const groundfit& fit) {
  const int32_t height = mesh.bounds.maxy - mesh.bounds.miny;
  movevertices(mesh, fit, [&](float& y, int32_t x, int32_t z) {
    y = (float(int32_t(wrapping(fit.second->heightat(x, z)) - fit.position[1])) + float(height)) +
        y;
  });
}

// Spreads the model between the grids: y = 0 goes to the first, and y = -height to the second.
// With height 200, floor 0, second grid -400 and position 0, y = -100 has share -128 and becomes
// -200. Shares are whole 256ths, so in a tall model nearby heights can merge.
void stretch(model& mesh, const groundfit& fit) {
  const int32_t height = mesh.bounds.maxy - mesh.bounds.miny;
  if (height == 0) return;
  movevertices(mesh, fit, [&](float& y, int32_t x, int32_t z) {
    const wrapping floor = fit.first.heightat(x, z);
    const wrapping share = (wrapping(trunctoint(y)) << 8) / height;
    y = float(int32_t(share * (floor - fit.second->heightat(x, z)) >> 8)) -
        float(int32_t(fit.position[1] - floor));
  });
}

// The angle of the slope from one height to another; `limit` holds either way unless it is 0.
int32_t slopeangle(int32_t from, int32_t to, int32_t run, int32_t limit) {
  constexpr double stepsperradian = 2607.594515054685;
  if (run == 0) return 0;
  const double radians = std::atan2(double(float(from) - float(to)), double(run));
  const int32_t angle = trunctoint(radians * stepsperradian);
  // The limit must be applied before the mask, which turns a small negative angle into one just
  // short of a full turn.
  return (limit == 0 ? angle : std::clamp(angle, -limit, limit)) & (fullturn - 1);
}

void tilt(model& mesh, const groundfit& fit) {
  // From the lowest byte up: x size and z size in units of 4, then the limits about x and about z
  // in units of 64. 0x08082020 means 128 by 128 with limits of 512.
  const auto field = [&](int index) { return fit.packed >> (8 * index) & 0xFF; };
  const int32_t xsize = 4 * field(0);
  const int32_t zsize = 4 * field(1);
  const auto [x, y, z] = fit.position;
  const footprint base{int64_t(x) - xsize / 2, int64_t(x) + xsize / 2, int64_t(z) - zsize / 2,
                       int64_t(z) + zsize / 2};
  // This base comes from `packed`, not from the model's bounds, so needsfitting has not checked
  // it.
  if (!base.isinside(fit.first)) return;

  const int32_t h00 = fit.first.heightat(int32_t(base.minx), int32_t(base.minz));
  const int32_t h10 = fit.first.heightat(int32_t(base.maxx), int32_t(base.minz));
  const int32_t h01 = fit.first.heightat(int32_t(base.minx), int32_t(base.maxz));
  const int32_t h11 = fit.first.heightat(int32_t(base.maxx), int32_t(base.maxz));
  // Smaller y is higher, so min takes the higher corner of each edge, and the slope runs between
  // those.
  const int32_t aboutx = slopeangle(std::min(h00, h10), std::min(h01, h11), zsize, 64 * field(2));
  const int32_t aboutz = slopeangle(std::min(h00, h01), std::min(h10, h11), xsize, 64 * field(3));
  if (aboutx != 0) rotatex(mesh, aboutx);
  if (aboutz != 0) rotatez(mesh, aboutz);

  // It rests on the higher diagonal.
  const wrapping rest = std::min(int32_t(wrapping(h10) + h01), int32_t(wrapping(h00) + h11)) >> 1;
  // Corner heights 0, -20, -40 and -10 for h00, h10, h01 and h11 give diagonal sums of -10 and
  // -60, so rest is -30; a model at -25 moves by -5.
  if (rest != y) translate(mesh, {0, int32_t(rest - y), 0});
}

bool needsfitting(const modelbounds& bounds, const groundfit& fit) {
  const int64_t x = fit.position[0];
  const int64_t z = fit.position[2];
  const footprint under{x + bounds.minx, x + bounds.maxx, z + bounds.minz, z + bounds.maxz};
  // Hang takes its heights from the second grid alone, so its footprint may leave the first.
  if (fit.mode != fitmode::hang && !under.isinside(fit.first)) return false;
  if (fit.usessecond()) return fit.second != nullptr && under.isinside(*fit.second);
  // On level ground at the model's own height, the modes that use one grid would change nothing.
  return !under.islevel(fit.first, fit.position[1]);
}

}  // namespace

void conformtoground(model& mesh, const groundfit& fit) {
  // Tilt also moves x and z. Asking for everything here keeps its later edits from raising halfway
  // through.
  mesh.requirefunctions(fit.mode == fitmode::tilt ? FM_POSITION : FM_POSITION_Y);
  if (!needsfitting(ensurebounds(mesh), fit)) return;
  switch (fit.mode) {
    case fitmode::follow:
      follow(mesh, fit);
      break;
    case fitmode::fade:
      fade(mesh, fit);
      break;
    case fitmode::tilt:
      tilt(mesh, fit);
      break;
    case fitmode::hang:
      hang(mesh, fit);
      break;
    case fitmode::stretch:
      stretch(mesh, fit);
      break;
  }
  // The modes read the old bounds while they move vertices, so these are invalidated only at the
  // end.
  mesh.boundsvalid = false;
}

}  // namespace tempera
