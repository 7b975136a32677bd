#pragma once

#include <cstdint>

#include "rendercontext/brush.h"

namespace tempera {

// Preblend modes: what the colour does to a texel before the blend mode applies.
inline constexpr int32_t PBM_MODULATE = 0;
inline constexpr int32_t PBM_NONE = 1;
inline constexpr int32_t PBM_TINT = 2;

struct drawmodes {
  int32_t preblend;
  uint32_t colour;
  int32_t blend;
};

// The two differ in some roundings, and in the alpha byte that they write.
enum class arithmetic {
  mmx,      // treats all four bytes alike
  generic,  // of sprites grabbed from a target, and of effect quads
};

}  // namespace tempera
