#include "model/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "model/faces.h"
#include "model/lighting.h"
#include "rendercontext/drawbuffer.h"
#include "util/arithmetic.h"

namespace tempera {
namespace {

// In camera space, the ends of the vertical line through (x, z) that spans the model's height.
std::array<vector3, 2> verticalaxis(const modelbounds& box, const matrix& modelview, int x, int z) {
  return {modelview.transform(tovector(x, box.miny, z)),
          modelview.transform(tovector(x, box.maxy, z))};
}

// The depths that the model's axis, widened by its radius, covers; nothing if that is out of view.
std::optional<depthrange> cull(const modelbounds& box, const matrix& modelview,
                               const rendercontext& context, int32_t divisor) {
  const auto [a, b] = verticalaxis(box, modelview, 0, 0);
  const vector3 reach = tovector(box.hradius, box.hradius, box.hradius);
  const vector3 least = minimum(a, b) - reach;
  const vector3 most = maximum(a, b) + reach;
  if (least.z >= context.far || context.near >= most.z) return std::nullopt;

  // Whether the box lies off the clip. Its screen bounds are taken at the depth where they reach
  // farthest: a lower bound below the centre, or an upper one above it, is scaled by `outward`, any
  // other by `inward`.
  const cliplimits clip = context.clipbounds();
  const auto outside = [&](float outward, float inward, bool mirrored) {
    const auto misses = [=](float from, float to, float scale, float clipfrom, float clipto) {
      if (mirrored) std::swap(from, to);
      const float low = from * scale;
      const float high = to * scale;
      return low * (low < 0 ? outward : inward) >= clipto ||
             clipfrom >= high * (high > 0 ? outward : inward);
    };
    return misses(least.x, most.x, context.scalex, clip.left, clip.right) ||
           misses(least.y, most.y, context.scaley, clip.top, clip.bottom);
  };
  // In perspective that is the nearest depth that is drawn for the one and the farthest for the
  // other: a clip that leaves out the centre may see only the near end. A model that reaches the
  // eye may cover anything.
  const float nearest = std::max(least.z, context.near);
  const float farthest = 1 / most.z;
  // A parallel view draws the model at the divisor's scale, not at that of its farthest depth. It
  // is culled only when it is off the clip at both, so that the depth's scale loses nothing.
  if (divisor == perspective ? outside(nearest > 0 ? 1 / nearest : INFINITY, farthest, false)
                             : outside(farthest, farthest, false) &&
                                   outside(1 / float(divisor), 1 / float(divisor), divisor < 0)) {
    return std::nullopt;
  }
  return depthrange{least.z, most.z};
}

void writescreenaxis(const modelbounds& box, const matrix& modelview, const projection& view,
                     const drawrequest& request) {
  auto ends = verticalaxis(box, modelview, (box.minx + box.maxx) >> 1, (box.minz + box.maxz) >> 1);
  const vector3 far = ends[0].z > ends[1].z ? ends[0] : ends[1];
  if (far.z < view.near) return;
  for (vector3& end : ends) {
    if (end.z >= view.near) continue;
    end = far + (end - far) * ((far.z - view.near) / (far.z - end.z));
    end.z = view.near;
  }

  const auto divided = [&](float value, vector3 p) {
    return value / (request.divisor == perspective ? p.z : float(request.divisor));
  };
  const auto screenx = [&](vector3 p) { return divided(p.x * view.scalex, p) + view.centrex; };
  const auto screeny = [&](vector3 p) { return divided(p.y * view.scaley, p) + view.centrey; };
  const float radius = screenx(far + tovector(box.hradius, 0, 0)) - screenx(far);
  const std::array<float, screenaxislength> values{
      screenx(ends[0]), screeny(ends[0]), screenx(ends[1]), screeny(ends[1]), radius, 1};
  std::ranges::transform(values, request.screenaxis.begin(),
                         [](float value) { return trunctoint(value); });
}

}  // namespace

void draw(model& mesh, renderer& scratch, const drawrequest& request) {
  if (mesh.facecount == 0) return;
  const rendercontext& context = mesh.context();
  const matrix modelview = matrix::multiply(context.camera(), request.placement);
  const modelbounds& box = ensurebounds(mesh);
  const std::optional<depthrange> depths = cull(box, modelview, context, request.divisor);
  if (!depths) return;
  if (!request.screenaxis.empty()) {
    writescreenaxis(box, modelview, context.targetprojection(), request);
  }

  ensurelit(mesh);
  const bool pointlit = (mesh.renderflags & RF_POINTLIGHTS) != 0 && context.lightcount > 0;
  if (pointlit) {
    ensurenormals(mesh);
    for (int i = 0; i < context.lightcount; ++i) {
      scratch.lightpositions[i] =
          request.placement.inversetransform(context.pointlights[i].position);
    }
  }

  ++modeldrawcount;
  const bool fogged =
      context.heightfog || (context.fogrange > 0 && depths->most > context.far - context.fogrange);
  drawfaces(mesh, scratch, request, {modelview, *depths, fogged, pointlit});
}

}  // namespace tempera
