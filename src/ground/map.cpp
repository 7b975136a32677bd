#include <algorithm>

#include "ground/ground.h"
#include "rendercontext/hsltorgb.h"
#include "renderer/fillerchoice.h"
#include "renderer/renderer.h"
#include "util/arithmetic.h"

namespace tempera {
namespace {

// Where a tile goes in the map.
struct mapsquare {
  float left;
  float bottom;
  float step;  // its side in pixels
};

void drawtilemap(const ground& owner, const tile& drawn, groundpoint at, const mapsquare& square,
                 trianglesetup& setup) {
  const auto size = float(owner.heights().tilesize());
  const auto topixels = [&](float world, int32_t tileindex) {
    return (world - float(tileindex) * size) * square.step * (1 / size);
  };
  for (int i = 0; i < drawn.unsplit.count(); ++i) {
    const tiletriangle triangle = drawn.unsplit[i];  // a copy, since the lookup may move it
    const textureinfo* info =
        triangle.istextured() ? owner.context().findtextureinfo(triangle.textures[0].id) : nullptr;
    const bool averaged = info != nullptr && !info->texelalpha;
    for (int k = 0; k < 3; ++k) {
      const tilecorner& corner = triangle.corners[k];
      const vector4& vertex = drawn.vertices[corner.vertex];
      setup.corners[k] = {
          .x = topixels(vertex.x, at.x) + square.left,
          .y = square.bottom - topixels(vertex.z, at.z),
          .colour = averaged ? hsltorgb[uint16_t(info->averagecolour)] : corner.mapcolour};
    }
    dispatch(fillers().gouraudtriangle_perpixel, setup);
  }
}

}  // namespace

void ground::drawmap(renderer& into, const mapview& view, int32_t row,
                     std::span<const uint8_t> visible) const {
  // Tiles are a whole number of pixels apart, and the bottom edge is placed by the same step, so
  // that the map starts at the top it is given.
  const int32_t wholestep = view.scale >> 8;
  const auto step = float(wholestep);
  const float bottom =
      float(view.top) + float(int32_t((wrapping(view.last.z) - view.first.z) * wholestep));
  const float left = float(view.left) + float(row) * step;
  const auto count = std::min<int64_t>(int64_t(view.last.z) - view.first.z, std::ssize(visible));
  for (int32_t i = 0; i < count; ++i) {
    const groundpoint at{view.first.x + row, view.first.z + i};
    const tile* drawn = visible[i] == 0 ? nullptr : findtile(at);
    if (drawn == nullptr) continue;
    drawtilemap(*this, *drawn, at, {left, bottom - float(i) * step, step}, into.setup);
  }
}

}  // namespace tempera
