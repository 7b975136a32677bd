#pragma once

#include "rasterizer/trianglesetup.h"
#include "rendercontext/drawregion.h"
#include "util/simd/width.h"

namespace tempera {

// Fills one triangle. Whatever the corners, it writes only inside the region and takes time bounded
// by it. The bottom row and the right edge are left out, so that neighbours do not overlap.
using filler = void (*)(const trianglesetup& setup, const drawregion& region);

// The names spell the stages: addressing, transparency, combine (modulate if none), fog and shadow.
struct fillertable {
  filler flattriangle;
  filler gouraudtriangle;
  filler gouraudtriangle_perpixel;
  filler gouraudtriangle_alpha;

  filler texturedtriangle_wrap;
  filler texturedtriangle_wrap_fog;
  filler texturedtriangle_wrap_key;
  filler texturedtriangle_wrap_key_fog;
  filler texturedtriangle_wrap_alpha;
  filler texturedtriangle_wrap_alpha_fog;
  filler texturedtriangle_wrap_texalpha;
  filler texturedtriangle_wrap_texalpha_fog;
  filler texturedtriangle_wrap_key_add;
  filler texturedtriangle_wrap_key_sub;
  filler texturedtriangle_wrap_alpha_add;
  filler texturedtriangle_wrap_alpha_sub;

  filler texturedtriangle_clamp;
  filler texturedtriangle_clamp_fog;
  filler texturedtriangle_clamp_add;
  filler texturedtriangle_clamp_sub;
  filler texturedtriangle_clamp_alpha;
  filler texturedtriangle_clamp_alpha_fog;
  filler texturedtriangle_clamp_shadow;
  filler texturedtriangle_clamp_fog_shadow;
  filler texturedtriangle_clamp_alpha_shadow;
  filler texturedtriangle_clamp_alpha_fog_shadow;

  filler texturedtriangle_axis;
  filler texturedtriangle_axis_fog;
  filler texturedtriangle_axis_add;
  filler texturedtriangle_axis_sub;

  filler texturedtriangle_remap;
  filler texturedtriangle_remap_fog;
  filler texturedtriangle_remap_alpha;
  filler texturedtriangle_remap_alpha_fog;
  filler texturedtriangle_remap_shadow;
  filler texturedtriangle_remap_fog_shadow;
  filler texturedtriangle_remap_alpha_shadow;
  filler texturedtriangle_remap_alpha_fog_shadow;

  filler tritexturetriangle_remap;
  filler tritexturetriangle_remap_fog;
  filler tritexturetriangle_remap_shadow;
  filler tritexturetriangle_remap_fog_shadow;
  filler tritexturetriangle_clamp;
  filler tritexturetriangle_clamp_fog;
  filler tritexturetriangle_clamp_shadow;
  filler tritexturetriangle_clamp_fog_shadow;
};

namespace sse2 {
extern const fillertable fillers;
}
namespace avx2 {
extern const fillertable fillers;
}

inline const fillertable& fillers() { return simd::select(sse2::fillers, avx2::fillers); }

}  // namespace tempera
