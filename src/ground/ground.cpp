/*
 * Sets up a terrain and holds the shade its tiles are built with. The constructor copies both
 * height grids, zeroes the shade of each vertex, leaves the tiles unbuilt and puts each light slot
 * on the free list. Shade can be raised until releaselighting frees the array; from then on
 * requirelighting throws.
 */
#include "ground/ground.h"

#include "util/arithmetic.h"

namespace tempera {
namespace {

heightgrid makegrid(memorymanager& pool, const groundshape& shape,
                    std::span<const int32_t> heights) {
  requiresize("width", shape.width);
  requiresize("height", shape.height);
  // Widened before the product, which for 65535 by 65535 tiles is 2^32 and would not fit 32 bits.
  const int64_t vertices = (int64_t(shape.width) + 1) * (int64_t(shape.height) + 1);
  return {pool, shape.width, shape.height, floorlog2(shape.tilesize),
          requirelength("heights", heights, vertices)};
}

}  // namespace

ground::ground(rendercontext& context, memorymanager& pool, const groundshape& shape)
    : resource(context, &pool),
      flags_(shape.flags),
      shadowcellshift_(context.shadowcellshift),
      heights_(makegrid(pool, shape, shape.heights)),
      normalheights_(makegrid(pool, shape, shape.normalheights)),
      shade_(pool.allocatearray<uint8_t>(int64_t(shape.width + 1) * (shape.height + 1), 0)),
      tiles_(int64_t(shape.width) * shape.height) {
  for (pointlight& slot : lights_) freelights_.append(slot);
  // GROUND_PLAIN overrides GROUND_SHADOWS: 0x10 passes, 0x30 does not.
  if ((flags_ & (GROUND_SHADOWS | GROUND_PLAIN)) == GROUND_SHADOWS &&
      shadowmap::canlayout(heights_, shadowcellshift_)) {
    shadowmap_.emplace(pool, heights_, shadowcellshift_);
  }
}

int32_t ground::vertexheight(groundpoint vertex) const {
  heights_.requirevertex(vertex);
  return heights_[vertex];
}

void ground::raiseshade(groundpoint vertex, int32_t shade) {
  requirelighting();
  heights_.requirevertex(vertex);
  uint8_t& stored = shade_[heights_.vertexindex(vertex)];
  // The larger shade stays: 40 after 60 changes nothing.
  if (stored < shade) stored = uint8_t(shade);
}

// The slopes stay: a light added later weighs its corners by them.
void ground::releaselighting() { shade_.release(); }

void ground::requirelighting() const {
  if (shade_.isnull()) throw IllegalStateException({"the ground's lighting is released"});
}

}  // namespace tempera
