#pragma once

#include <cstdint>

#include "matrix/vector.h"
#include "rendercontext/rendercontext.h"

// The steps from a 16-bit HSL colour to a lit one, for models and the ground alike. Each gives
// 0x00RRGGBB. A `level` is a brightness of which 128 leaves a colour as it is.
namespace tempera {

// The colour with its lightness scaled by `level`, but never quite black or white.
uint32_t shadehsl(uint16_t hsl, int32_t level);

// Blends toward the grey of `level` and then brightens, by the two bytes of a textureinfo.
uint32_t texturetint(uint32_t rgb, int32_t level, uint8_t tint, uint8_t brighten);

// The colour of a surface under the context's ambient and directional light. `normal` is a sum of
// normal.w unit vectors; `factor` scales the directional share.
uint32_t lambert(const rendercontext& context, const vector4& normal, uint32_t rgb,
                 float factor = 1);

}  // namespace tempera
