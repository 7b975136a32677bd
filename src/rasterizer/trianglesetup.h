#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "rendercontext/texture.h"

namespace tempera {

// Texture coordinates count this many units to a texel, in the wrap fillers and in the others.
inline constexpr int wrapunits = 512;
inline constexpr int clampunits = 128;
inline constexpr int16_t lasttexel = (texturesize - 1) * clampunits;

struct trianglecorner {
  float x = 0;  // pixels from the clip's top-left pixel
  float y = 0;
  float reciprocal = 0;  // of the depth
  uint32_t colour = 0;  // the fog fillers take the alpha byte as a fog factor; 127 is the least fog
  float u = 0;
  float v = 0;
};

struct screenpoint {
  float x = 0;  // pixels from the clip's top-left pixel
  float y = 0;
};

struct uvwords {
  int16_t u = 0;
  int16_t v = 0;
};

struct triangletexture {
  const uint32_t* texels = nullptr;
  uint16_t remapscale = 0;  // texels over which the 16-bit range of a coordinate is spread
  uvwords remapoffset;      // texels
};

// The shadow on a ground tile: a byte for each square of 1 << shadowshift texels, 255 for none. It
// points into a pool, so it holds only until the next allocation or texture lookup.
class shadowpatch {
 public:
  static constexpr int pitch = 256;  // bytes from one row of cells to the next

  shadowpatch() = default;

  // `cells` starts at the tile's first cell and may run on past its last. If it is too short the
  // squares are made larger, so that every texel has a cell inside it.
  shadowpatch(std::span<const uint8_t> cells, unsigned shift)
      : shadowtexels_(cells.empty() ? nullptr : cells.data()) {
    while (shadowshift_ > shift && lastcell(shadowshift_ - 1) < cells.size()) --shadowshift_;
  }

  // Null when there is no shadow.
  const uint8_t* shadowtexels() const { return shadowtexels_; }
  unsigned shadowshift() const { return shadowshift_; }

 private:
  static constexpr unsigned onecell = 7;  // the shift that leaves a single cell

  static size_t lastcell(unsigned shift) {
    return size_t((texturesize - 1) >> shift) * (pitch + 1);
  }

  const uint8_t* shadowtexels_ = nullptr;
  unsigned shadowshift_ = onecell;
};

// One triangle as a filler reads it. The caller writes what its filler's stages use; any values
// are safe as long as the textures and the shadow exist.
struct trianglesetup {
  std::array<trianglecorner, 3> corners;
  std::array<triangletexture, 3> textures;  // one for each corner, or just the first
  uvwords texmin;                           // limits of clamp, axis and shadow addressing
  uvwords texmax;
  uint16_t sourceweight = 0;  // constant alpha, in 65536ths
  uint16_t destweight = 0;
  uint32_t fogcolour = 0;
  // The share of each texel's alpha that the texel-alpha fog filler keeps, which the other
  // texel-alpha filler takes from the colour's alpha byte: there that byte is the fog factor.
  uint8_t opacity = 255;
  shadowpatch shadow;
  // Where the three textures of a blend belong, when the triangle is a piece of a larger one whose
  // blend it carries on; else they belong to the corners.
  std::optional<std::array<screenpoint, 3>> blendcorners;
};

}  // namespace tempera
