/*
 * Keeps a checked copy of one draw's particles, projects them and draws them as circles or
 * textured squares. Loading comes first and projecting second, since sorting, widening and drawing
 * all read the projected points. Particles sorted among faces then go through the depth sort and
 * are drawn singly by index, while plain points are culled by their centres and drawn in loaded
 * order.
 */
#include "renderer/particles.h"

#include <algorithm>

#include "rendercontext/primitives.h"
#include "sprite/textureview.h"
#include "util/arithmetic.h"

namespace tempera {
namespace {

// Compares whole pixels and whole depths, with the clip's right and bottom edges included. A depth
// of 50.9 counts as 50, so a near distance of 50.5 leaves it out.
bool isinview(const transformedvertex& centre, const rendercontext& view) {
  const auto [x, y, depth] = trunctoint({centre.screenx, centre.screeny, centre.point.z});
  const cliprect& clip = view.clip();
  return view.near <= float(depth) && float(depth) <= view.far && clip.left <= x &&
         x <= clip.right && clip.top <= y && y <= clip.bottom;
}

}  // namespace

// The count is stored only after all the lengths are checked, so a refused load leaves the earlier
// particles as they were. Priorities start at 0.
void particleset::load(const particlearrays& arrays) {
  const int32_t count = arrays.count;
  requirerange("count", count, 0, maxparticles);
  const auto positions = requirelength("positions", arrays.positions, int64_t(3) * count);
  const auto colours = requirelength("colours", arrays.colours, count);
  const auto sizes = requirelength("sizes", arrays.sizes, count);
  const auto textureids = requirelength("texture ids", arrays.textureids, count);
  count_ = count;
  std::ranges::copy(positions, positions_.data());
  for (int i = 0; i < count; ++i) particles_[i] = {colours[i], sizes[i], textureids[i], 0};
}

void particleset::loadpriorities(const optionalspan<uint8_t>& priorities) {
  const auto values = requirelength("priorities", priorities, count_);
  for (int i = 0; i < count_; ++i) {
    const uint8_t priority = values[i];
    // The byte is checked as signed: 200 is tested as -56.
    requireindex("particle priority", int8_t(priority), prioritycount);
    particles_[i].priority = priority;
  }
}

void particleset::project(const rendercontext& view, depthrange& depths) {
  transformprojectvertices(view.camera(), positions_.span().first(size_t(3) * count_),
                           projectedpoints_.span(), view.targetprojection(), depths);
}

void particleset::widen(depthrange& depths) const {
  for (const transformedvertex& each : projectedpoints_.span().first(size_t(count_))) {
    depths.include(each.point.z);
  }
}

// A particle that is left out still uses up its number, so an item number less `firstitem` is the
// index to draw.
void particleset::insertinto(depthsort& sort, int firstitem, float near) const {
  for (int i = 0; i < count_; ++i) {
    const float depth = projectedpoints_[i].point.z;
    if (depth >= near) sort.insertparticle(firstitem + i, depth, particles_[i].priority);
  }
}

void particleset::drawparticle(rendercontext& context, int index) const {
  const particle& each = particles_[index];
  const transformedvertex& centre = projectedpoints_[index];
  const auto [x, y, depth] = trunctoint({centre.screenx, centre.screeny, centre.point.z});
  // A size of 4000 at depth 100 gives 1000 / 100 = 10: a circle of radius 5, or a square of side
  // 20. A depth that truncates to 0 divides by 1.
  const int32_t size = (each.size >> 2) / (depth == 0 ? 1 : depth);
  if (size == 0) return;
  const int32_t radius = size >> 1;
  if (each.textureid == notexture) {
    fillcircle(context, x, y, radius, {each.colour, BM_TRANSPARENT});
  } else if (const texturerecord* texture = context.findtexture(each.textureid)) {
    // Twice as wide as the circle.
    const rectangle square{int32_t(wrapping(x) - 2 * radius), int32_t(wrapping(y) - 2 * radius),
                           2 * size, 2 * size};
    drawtexture(context, texture->pixels, arithmetic::mmx, square,
                {PBM_MODULATE, each.colour, BM_TRANSPARENT});
  }
}

// `view` places and culls the points, and `context` is what they are drawn into.
void particleset::drawpoints(rendercontext& context, const rendercontext& view) {
  depthrange unused{};
  project(view, unused);
  for (int i = 0; i < count_; ++i) {
    if (isinview(projectedpoints_[i], view)) drawparticle(context, i);
  }
}

}  // namespace tempera
