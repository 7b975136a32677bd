/*
 * Finds where a placed model lands by projecting its box or vertices itself, with no draw. hittest
 * goes from coarse to fine: a miss of the box ends it, and only then are the drawn vertices
 * projected and the faces tried. screenbox projects with the context's camera, scales and clip,
 * while projectpicktriangles stops at world space.
 */
#include "model/queries.h"

#include <algorithm>

#include "matrix/batch.h"
#include "model/lighting.h"
#include "runtime/checks.h"

namespace tempera {
namespace {

// The least and greatest of some screen coordinates.
struct extent {
  void include(float value) {
    least = std::min(least, value);
    most = std::max(most, value);
  }
  // Strict, so an extent that took in nothing, its least above its most, surrounds no value; nor
  // does one of zero width.
  bool surrounds(float value) const { return least < value && value < most; }

  float least = 100000;
  float most = -100000;
};

bool hitsbox(const modelbounds& box, const matrix& modelview, const projection& view, float x,
             float y) {
  std::array<vector4, 8> corners;
  for (size_t i = 0; i < corners.size(); ++i) {
    corners[i] = {float(i & 1 ? box.maxx : box.minx), float(i & 2 ? box.maxy : box.miny),
                  float(i & 4 ? box.maxz : box.minz), 1};
  }
  // The corners, then where the box's edges cross the near distance: the box is drawn up to there.
  std::array<projectedvertex, 8 + 12> projected{};
  transformprojectpoints(modelview, corners, projected, view);
  size_t count = corners.size();
  for (size_t from = 0; from < corners.size(); ++from) {
    for (const size_t axis : {1, 2, 4}) {
      // Setting a clear bit visits each of the 12 edges once, from its lower corner number: 1
      // leads to 3 and 5.
      const size_t to = from | axis;
      if (to == from) continue;
      const vector3 a = projected[from].point.xyz();
      const vector3 b = projected[to].point.xyz();
      // Only an edge with its ends on different sides of near is cut, which also keeps the divisor
      // below from being zero. With depths 20 and 100 and near 50, the crossing lies 0.375 of the
      // way.
      if ((a.z < view.near) == (b.z < view.near)) continue;
      const vector3 crossing = a + (b - a) * ((view.near - a.z) / (b.z - a.z));
      projected[count++].point = {crossing.x, crossing.y, view.near, 1};
    }
  }
  projectpoints(std::span(projected).subspan(corners.size(), count - corners.size()), view);

  extent across;
  extent down;
  for (const projectedvertex& corner : std::span(projected).first(count)) {
    if (corner.point.z < view.near) continue;
    across.include(corner.screenx);
    down.include(corner.screeny);
  }
  return across.surrounds(x) && down.surrounds(y);
}

bool within(float value, float a, float b, float c) {
  return std::min({a, b, c}) <= value && value <= std::max({a, b, c});
}

// Clamps before the cast, as converting a double beyond int32 is undefined. Both tests run,
// because the first value has to set both ends; a NaN passes neither.
void widen(int32_t& least, int32_t& most, double value) {
  if (value < least) least = int32_t(std::max<double>(value, INT32_MIN));
  if (value > most) most = int32_t(std::min<double>(value, INT32_MAX));
}

}  // namespace

bool hittest(model& mesh, const matrix& placement, renderer& scratch, int32_t x, int32_t y,
             bool quick) {
  if (mesh.facecount == 0) return false;
  const matrix modelview = matrix::multiply(mesh.context().camera(), placement);
  const projection view = mesh.context().targetprojection();
  if (!hitsbox(ensurebounds(mesh), modelview, view, float(x), float(y))) return false;
  if (quick) return true;
  scratch.requirevertexcapacity(mesh.drawnvertexcount);
  const auto projected = scratch.vertexscratch.span();
  transformprojectpoints(modelview, mesh.drawnvertices(), projected, view);
  for (int face = 0; face < mesh.facecount; ++face) {
    const projectedvertex& a = projected[mesh.facea[face]];
    const projectedvertex& b = projected[mesh.faceb[face]];
    const projectedvertex& c = projected[mesh.facec[face]];
    // Faces are not cut at near as the box is: one with any corner nearer is passed over whole.
    if (std::min({a.point.z, b.point.z, c.point.z}) < view.near) continue;
    // The face's rectangle is tested, edges included, not the triangle: corners (0,0), (10,0) and
    // (0,10) are hit at (9,9). Invisible faces count too.
    if (within(float(y), a.screeny, b.screeny, c.screeny) &&
        within(float(x), a.screenx, b.screenx, c.screenx)) {
      return true;
    }
  }
  return false;
}

void projectpicktriangles(const model& mesh, const matrix& placement, std::span<int32_t> out) {
  auto next = requirelength("picks", out, picklength(mesh)).begin();
  for (const int32_t vertex : mesh.picks.span()) {
    const intvector point = trunctoint(placement.transform(mesh.positions[vertex].xyz()));
    next = std::ranges::copy(point, next).out;
  }
}

std::optional<std::array<int32_t, 6>> screenbox(const model& mesh, const matrix& placement,
                                                int32_t divisor) {
  if (mesh.drawnvertexcount == 0) return std::nullopt;
  const rendercontext& context = mesh.context();
  const matrix camera = context.camera();
  const cliplimits clip = context.clipbounds();
  // Each pair starts inverted, and is returned so if every vertex lies nearer than near.
  std::array<int32_t, 6> box{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
  for (const vector4& vertex : mesh.drawnvertices()) {
    const vector3 q = camera.transform(placement.transform(vertex.xyz()));
    if (q.z < context.near) continue;
    // With a divisor of 512 a scaled x of 1024 gives 2 at any depth.
    const auto divided = [&](float value) {
      return divisor < 1 ? value * (1 / q.z) : value / float(divisor);
    };
    widen(box[0], box[1], divided(q.x * context.scalex) - clip.left);
    widen(box[2], box[3], divided(q.y * context.scaley) - clip.top);
    widen(box[4], box[5], q.z);
  }
  return box;
}

}  // namespace tempera
