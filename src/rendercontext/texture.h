#pragma once

#include <cstdint>

namespace tempera {

// Every texture is this many texels wide and high, in rows that lie `texturepitch` texels apart:
// an odd number of cache lines, so that the texels of a column do not compete for a cache set.
inline constexpr int texturesize = 128;
inline constexpr int texturepitch = 144;

inline constexpr uint16_t notexture = 0xFFFF;

// How a texel is combined with the face's colour. From 0 up to these, they are multiplied.
inline constexpr int32_t combineadd = 3;
inline constexpr int32_t combinesubtract = 4;

struct textureinfo {
  uint8_t tint = 0;         // weight, of 256, with which colours are blended toward grey
  uint8_t brighten = 0;     // colours are scaled by (256 + brighten) / 256
  bool opaque = false;      // drawn without colour key or texel alpha
  bool texelalpha = false;  // the texels carry alpha to blend with
  bool hidden = false;      // faces that use the texture are not drawn
  int8_t uspeed = 0;
  int8_t vspeed = 0;
  uint8_t kind = 0;           // decides addressing and lighting
  int32_t averagecolour = 0;  // 16-bit HSL in the low half
  int32_t combine = 0;
  bool repeatu = false;
  bool repeatv = false;
};

struct texturerecord {
  textureinfo info;
  float uscroll;  // 65536 to a repeat
  float vscroll;
  bool animated;  // waits for the next texturecache::animate
  uint32_t* pixels;
};

}  // namespace tempera
