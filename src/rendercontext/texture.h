#pragma once

#include <cstdint>

namespace tempera {

// Every texture is this many texels wide and high, in rows that lie `texturepitch` texels apart.
inline constexpr int texturesize = 128;
inline constexpr int texturepitch = 256;

inline constexpr uint16_t notexture = 0xFFFF;

struct textureinfo {
  uint8_t tint;      // weight, of 256, with which colours are blended toward grey
  uint8_t brighten;  // colours are scaled by (256 + brighten) / 256
  bool opaque;       // drawn without colour key or texel alpha
  bool texelalpha;   // the texels carry alpha to blend with
  bool hidden;       // faces that use the texture are not drawn
  int8_t uspeed;
  int8_t vspeed;
  uint8_t kind;           // decides addressing and lighting
  int32_t averagecolour;  // 16-bit HSL in the low half
  int32_t combine;        // with the face colour: 0 to 2 multiply, 3 add, 4 subtract
  bool repeatu;
  bool repeatv;
};

struct texturerecord {
  textureinfo info;
  float uscroll;  // 65536 to a repeat
  float vscroll;
  bool animated;  // waits for the next texturecache::animate
  uint32_t* pixels;
};

}  // namespace tempera
