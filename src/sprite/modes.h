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

enum class spriteformat {
  indexed,  // 8 bits into a palette; index 0 is transparent
  keyed,    // 24 bits; the word 0 is transparent
  alpha,    // 32 bits
};

// Everything but the modes that decides how a texel meets a pixel.
struct pixelrules {
  spriteformat format;
  arithmetic kind;
  bool affine = false;
};

constexpr bool ispreblendmode(int32_t mode) { return mode >= PBM_MODULATE && mode <= PBM_TINT; }

// A brush that lacks only its source, with the order to keep should that be the target too. Raises
// IllegalArgumentException for an invalid mode.
brush brushfor(const pixelrules& rules, const drawmodes& modes);

}  // namespace tempera
