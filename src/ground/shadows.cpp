/*
 * Places shadow masks on the ground's shadow map and draws a tile's own outline as a mask.
 * shadowcell shears a position by its height along x and z to find its cell; a ground without a
 * shadow map ignores both adding and removing.
 */
#include "ground/ground.h"
#include "renderer/shadowmask.h"

namespace tempera {

groundpoint ground::shadowcell(intvector position) const {
  const auto [x, y, z] = position;
  return {shadowaxis{context().shadowshearx, shadowcellshift_}.cellof(x, y),
          shadowaxis{context().shadowshearz, shadowcellshift_}.cellof(z, y)};
}

void ground::addshadow(const shadowmask& mask, intvector position) {
  if (shadowmap_) shadowmap_->add(mask, shadowcell(position));
}

void ground::removeshadow(const shadowmask& mask, intvector position) {
  // The shear is read anew on each call, so this hits the cells of the matching add only while the
  // context's shear, the mask and the position are unchanged.
  if (shadowmap_) shadowmap_->subtract(mask, shadowcell(position));
}

void ground::getfootprint(groundpoint at, shadowslot& slot) const {
  const tile* source = findtile(at);
  // Returning here leaves the slot as it was.
  if (source == nullptr || source->flags == 0) return;
  if (!shadowmap::canlayout(heights_, shadowcellshift_)) return;
  const int32_t size = heights_.tilesize() >> shadowcellshift_;
  shadowmask& mask = slot.prepare(*this, {.width = size, .height = size});

  // Positions within the tile are taken as bytes, which is exact for tiles up to 128 wide.
  const auto cellof = [&](const tilecorner& corner) {
    const groundpoint within = heights_.withintile(at, source->vertices[corner.vertex]);
    return maskcell{int16_t(uint8_t(within.x) >> shadowcellshift_),
                    int16_t(uint8_t(within.z) >> shadowcellshift_)};
  };
  for (const tiletriangle& triangle : source->visibletriangles()) {
    const auto& [a, b, c] = triangle.corners;
    mask.filltriangle(cellof(a), cellof(b), cellof(c));
  }
}

}  // namespace tempera
