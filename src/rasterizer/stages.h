#pragma once

#include <cstdint>

#include "rasterizer/trianglesetup.h"
#include "rendercontext/texture.h"
#include "util/simd/widepixels.h"

// What a filler does to a vector of pixels. Every weight is in 65536ths and every product is
// rounded down by itself.
namespace tempera::TEMPERA_WIDTH {

using namespace simd;

inline words repeatuv(uvwords uv) {
  return words(broadcast(uint16_t(uv.u) | uint32_t(uint16_t(uv.v)) << 16));
}

struct texturelayer {
  explicit texturelayer(const triangletexture& texture)
      : texels(texture.texels),
        scale(words{} + texture.remapscale),
        offset(repeatuv(texture.remapoffset)) {}

  const uint32_t* texels;
  words scale;
  words offset;
};

// The setup spread over vectors. The compiler drops what a filler's stages do not read.
struct uniforms {
  explicit uniforms(const trianglesetup& setup)
      : textures{texturelayer(setup.textures[0]), texturelayer(setup.textures[1]),
                 texturelayer(setup.textures[2])},
        texmin(signedwords(repeatuv(setup.texmin))),
        texmax(signedwords(repeatuv(setup.texmax))),
        sourceweight(words{} + setup.sourceweight),
        destweight(words{} + setup.destweight),
        fogwords(widen(broadcast(setup.fogcolour)).first),
        opacity(repeatwords(0, 0, 0, uint16_t(setup.opacity * 257))),
        shadow(setup.shadow) {}

  texturelayer textures[3];
  signedwords texmin;
  signedwords texmax;
  words sourceweight;
  words destweight;
  words fogwords;
  words opacity;  // in the alpha words only, as a colour of that alpha has it
  shadowpatch shadow;
};

// A vector of pixels on its way through the stages.
struct fragments {
  pixels target;      // what is there now
  widepixels colour;  // 8.8
  words coordinates{};
  pixels texels{};
  widepixels value{};  // the result so far
  pixels holes{};      // all ones where the target stays
};

// Addressing: from coordinates to a texel's column and row, always below `texturesize`.

using addressing = words(words coordinates, const texturelayer& texture, const uniforms& in);

inline words wrap(words coordinates, const texturelayer&, const uniforms&) {
  return coordinates / wrapunits;
}

// An axis with wide limits repeats, so this is axis addressing too.
inline words clamp(words coordinates, const texturelayer&, const uniforms& in) {
  auto limited = signedwords(coordinates);
  limited = limited > in.texmin ? limited : in.texmin;
  limited = limited < in.texmax ? limited : in.texmax;
  return words(limited) / clampunits % texturesize;
}

inline words remap(words coordinates, const texturelayer& texture, const uniforms&) {
  return (mulhigh(coordinates, texture.scale) + texture.offset) % texturesize;
}

template <int Pitch>
pixels gridindex(words position) {
  return multiplyadd(position, repeatuv({1, Pitch}));
}

// Where a vector of pixels lies in the textures of a triangle.
template <int Textures>
struct location {
  words coordinates;
  pixels indices[Textures];
};

template <addressing Address, int Textures>
location<Textures> locate(words coordinates, const uniforms& in) {
  location<Textures> at{coordinates, {}};
  for (int i = 0; i < Textures; ++i) {
    at.indices[i] = gridindex<texturepitch>(Address(coordinates, in.textures[i], in));
  }
  return at;
}

// Stages.

using stage = void(fragments& f, const uniforms& in);

inline words weigh(words a, words aweight, words b, words bweight) {
  return mulhigh(a, aweight) + mulhigh(b, bweight);
}

inline words alphaofpair(words pair) { return repeatinquads<3>(pair); }

inline void key(fragments& f, const uniforms&) { f.holes = pixels(f.texels == 0); }

inline void modulate(fragments& f, const uniforms&) { f.value = each(mulhigh, f.value, f.colour); }

// The same where the colour's alpha is a fog factor: the texel's alpha takes the opacity instead.
inline void modulateopacity(fragments& f, const uniforms& in) {
  const words colours = repeatwords(0xFFFF, 0xFFFF, 0xFFFF, 0);
  const auto times = [&](words value, words colour) {
    return mulhigh(value, (colour & colours) | in.opacity);
  };
  f.value = each(times, f.value, f.colour);
}

// A sum above 255 is limited only when the pixel is packed.
inline void add(fragments& f, const uniforms&) {
  f.value =
      each([](words texel, words colour) { return texel + (colour >> 8); }, f.value, f.colour);
}

inline void subtract(fragments& f, const uniforms&) {
  f.value = each([](words texel, words colour) { return subtractsaturated(texel, colour >> 8); },
                 f.value, f.colour);
}

// For untextured triangles, in place of the three above.
inline void plaincolour(fragments& f, const uniforms&) {
  f.value = each([](words colour) { return colour >> 8; }, f.colour);
}

// The same with constant alpha, in which the fraction of the colour takes part.
inline void translucentcolour(fragments& f, const uniforms& in) {
  const auto blend = [&](words colour, words target) {
    return weigh(colour, in.sourceweight >> 8, target, in.destweight);
  };
  f.value = each(blend, f.colour, widen(f.target));
}

inline void constantalpha(fragments& f, const uniforms& in) {
  const auto blend = [&](words value, words target) {
    return weigh(value, in.sourceweight, target, in.destweight);
  };
  f.value = each(blend, f.value, widen(f.target));
}

// Both pixels of a pair are blended by the alpha of the left one.
inline void texelalpha(fragments& f, const uniforms&) {
  const auto blend = [](words value, words target) {
    const words weight = alphaofpair(value) << 8;
    return weigh(value, weight, target, ~weight);
  };
  f.value = each(blend, f.value, widen(f.target));
}

// The cell follows the clamped coordinate, however the texel was addressed.
inline void shadow(fragments& f, const uniforms& in) {
  const words cell = clamp(f.coordinates, in.textures[0], in) >> in.shadow.shadowshift();
  const pixels light = lookup(in.shadow.shadowtexels(), gridindex<shadowpatch::pitch>(cell));
  f.value = each(mulhigh, f.value, widenwords(light << 8 | light << 24));
}

// The colour's alpha is the factor, with its whole part limited to 127. The bias makes the lowest
// factors all fog, and leaves a little fog at the highest.
inline void fog(fragments& f, const uniforms& in) {
  constexpr uint16_t cap = 0x7FFF;
  constexpr uint16_t bias = 0x0800;
  const auto blend = [&](words value, words colour) {
    const words weight =
        subtractsaturated(minbytes(alphaofpair(colour), words{} + cap) * 2, words{} + bias);
    return weigh(value, weight, in.fogwords, ~weight);
  };
  f.value = each(blend, f.value, f.colour);
}

}  // namespace tempera::TEMPERA_WIDTH
