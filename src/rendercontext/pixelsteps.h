#pragma once

#include <cstdint>

#include "rendercontext/blitkernels.h"
#include "util/colour.h"
#include "util/simd/lanes.h"
#include "util/simd/widepixels.h"

// The arithmetic of the 2D kernels, which blitkernels.h defines. A step is made from the paint,
// once for a draw, and maps a vector of texels and the pixels under them to new pixels.
namespace tempera::TEMPERA_WIDTH::steps {

using simd::pixels;
using simd::words;

struct texels {
  pixels colour;
  pixels key;  // the word or byte that is stored
};

// Every channel in a 16-bit word, with no lane moved.
struct channels {
  static channels of(pixels colours) { return {words(colours) & 0xFF, words(colours) >> 8}; }
  static channels of(channelweights w) {
    return {simd::repeatwords(w.blue, w.red, w.blue, w.red),
            simd::repeatwords(w.green, w.alpha, w.green, w.alpha)};
  }

  // Each channel divided by 256.
  pixels highbytes() const { return pixels(redblue >> 8 | (alphagreen & 0xFF00)); }

  channels operator+(channels b) const { return {redblue + b.redblue, alphagreen + b.alphagreen}; }
  channels operator-(channels b) const { return {redblue - b.redblue, alphagreen - b.alphagreen}; }
  channels operator*(channels b) const { return {redblue * b.redblue, alphagreen * b.alphagreen}; }
  channels operator*(words factor) const { return *this * channels{factor, factor}; }

  words redblue;
  words alphagreen;
};

// What is done to a texel before it meets the target.

struct plain {
  explicit plain(const paint& /*unused*/) {}
  static pixels colour(pixels s) { return s; }
  static words weight(words alpha) { return alpha; }
};

struct shaded {
  explicit shaded(const paint& with)
      : scale(
            simd::repeatwords(with.scale.blue, with.scale.green, with.scale.red, with.scale.alpha)),
        offset(simd::broadcast(with.offset)),
        opacity(words{} + uint16_t(with.opacity)) {}
  pixels colour(pixels s) const { return simd::scalebytes(s, scale) + offset; }
  words weight(words alpha) const { return alpha * opacity >> 8; }

  words scale;
  pixels offset;
  words opacity;
};

// How it meets the target.

template <class Preblend>
struct copy : Preblend {
  using Preblend::Preblend;
  pixels operator()(texels s, pixels /*d*/) const { return this->colour(s.colour); }
};

template <class Preblend>
struct add : Preblend {
  using Preblend::Preblend;
  pixels operator()(texels s, pixels d) const {
    return simd::addsaturated(d, this->colour(s.colour));
  }
};

struct addrgb : plain {
  using plain::plain;
  pixels operator()(texels s, pixels d) const {
    return simd::addsaturated(d, s.colour & rgbmask) + (s.colour & alphamask);
  }
};

// With one multiplication: d + ((s - d) x w >> 8) is exact modulo 256.
template <class Preblend>
struct mix : Preblend {
  using Preblend::Preblend;
  pixels operator()(texels s, pixels d) const {
    const words w = this->weight(simd::spreadhighwords(channels::of(s.colour).alphagreen));
    const channels difference = channels::of(this->colour(s.colour)) - channels::of(d);
    return pixels(simd::bytes(d) + simd::bytes((difference * w).highbytes()));
  }
};

template <class Preblend>
struct mixrgb : mix<Preblend> {
  using mix<Preblend>::mix;
  pixels operator()(texels s, pixels d) const { return mix<Preblend>::operator()(s, d) & rgbmask; }
};

struct weigh : shaded {
  explicit weigh(const paint& with) : shaded(with), keep(channels::of(with.keep)) {}
  pixels operator()(texels s, pixels d) const {
    return (channels::of(colour(s.colour)) * opacity + channels::of(d) * keep).highbytes();
  }

  channels keep;
};

struct fade : shaded {
  using shaded::shaded;
  pixels operator()(texels /*s*/, pixels d) const { return colour(d); }
};

template <class Step>
struct keyed : Step {
  using Step::Step;
  pixels operator()(texels s, pixels d) const { return s.key == 0 ? d : Step::operator()(s, d); }
};

// A stored word is its own key, so there is nothing to mask out of it.
struct keyedword : plain {
  using plain::plain;
  pixels operator()(texels s, pixels d) const { return s.colour | (d & pixels(s.colour == 0)); }
};

}  // namespace tempera::TEMPERA_WIDTH::steps
