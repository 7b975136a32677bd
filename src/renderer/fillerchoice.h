#pragma once

#include <cstddef>
#include <cstdint>

#include "rasterizer/fillers.h"
#include "rasterizer/trianglesetup.h"
#include "rendercontext/drawbuffer.h"
#include "rendercontext/texture.h"
#include "renderer/corners.h"
#include "util/colour.h"

// Which filler draws a model face or a ground triangle. Every dispatch counts one triangle.
namespace tempera {

// Counts the triangle and draws it into the drawbuffer: dispatch(fillers().flattriangle, setup).
inline void dispatch(filler fill, const trianglesetup& setup) {
  ++trianglecount;
  fill(setup, drawbuffer.region());
}

// Constant alpha: the target keeps `transparency` 256ths.
inline void setalphaweights(trianglesetup& setup, uint8_t transparency) {
  setup.destweight = uint16_t(transparency << 8);
  setup.sourceweight = uint16_t((255 - transparency) << 8);
}

inline void setfogcolour(trianglesetup& setup, uint32_t colour) { setup.fogcolour = colour; }

// For the fog fillers: puts half of each factor in the alpha byte of its corner's colour.
inline void setvertexcolours(trianglesetup& setup, const fogfactors& factors) {
  for (size_t i = 0; i < factors.size(); ++i) {
    uint32_t& colour = setup.corners[i].colour;
    colour = withalpha(colour, factors[i] >> 1);
  }
}

// For untextured triangles: `weight`, 0 to 255, is the share of `fog`. The result has alpha 0.
constexpr uint32_t blendcolour(uint32_t colour, uint32_t fog, int weight) {
  return maprgb([=](int c, int f) { return (f * weight >> 8) + (c * (255 - weight) >> 8); }, colour,
                fog);
}

// Model faces. A transparency of 0 is opaque.

// Whether a texture that is not opaque may be drawn with its colour key or texel alpha.
bool texturewraps(const textureinfo& info);

// Whether the face gets a wrap filler, and so needs its coordinates in `wrapunits`.
bool facewraps(const textureinfo& info, uint8_t transparency);

// Whether the face is blended by its texels' alpha, into which the alpha bytes of its corner
// colours are multiplied.
bool facetexelalpha(const textureinfo& info, uint8_t transparency);

// These set the alpha weights and coordinate limits that their choice needs.
void facedispatch_untextured(trianglesetup& setup, uint8_t transparency);
void facedispatch(trianglesetup& setup, const textureinfo& info, uint8_t transparency, bool fog);

// Ground triangles. These set the coordinate limits; the caller sets what the flags call for.

struct groundstages {
  bool shadow = false;  // only when the setup has one
  bool alpha = false;   // the three-texture fillers ignore it
  bool fog = false;
};

void rasterizerdispatch_clamp(trianglesetup& setup, groundstages stages);
void rasterizerdispatch_remap(trianglesetup& setup, groundstages stages);
void rasterizerdispatch_triremap(trianglesetup& setup, groundstages stages);
void rasterizerdispatch_triclamp(trianglesetup& setup, groundstages stages);

}  // namespace tempera
