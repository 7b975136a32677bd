#pragma once

#include <cstddef>
#include <cstdint>

#include "rendercontext/drawregion.h"

// Every 2D draw ends in one of these kernels, which combines texels with a rectangle of pixels.
namespace tempera {

// A factor, of 256, for each channel.
struct channelweights {
  uint16_t blue;
  uint16_t green;
  uint16_t red;
  uint16_t alpha;
};

// The source and the constants of one draw. A kernel reads only those that it needs.
struct paint {
  const void* texels = nullptr;       // words or bytes
  const uint32_t* palette = nullptr;  // has an entry for every byte among the texels
  uint32_t colour = 0;                // of a fill, and of a stencil's bytes other than 0
  uint32_t background = 0;            // of a stencil's bytes of 0
  channelweights scale{};             // to shade is to scale each channel, then add the offset;
  uint32_t offset = 0;                // no sum exceeds 255
  uint32_t opacity = 0;               // of 256
  channelweights keep{};              // what `weigh` keeps of the target
};

inline constexpr int rowfractionbits = 32;

// Pixel (x, y) of a region takes texel `first + y * pitch + x`, or with mapped columns
// `first + ((v + y * dv) >> rowfractionbits) * pitch + columns[x]`.
struct sampling {
  ptrdiff_t first = 0;
  ptrdiff_t pitch = 0;
  const int32_t* columns = nullptr;
  int64_t v = 0;
  int64_t dv = 0;

  // Given only when the columns go up by 0 or 1, and then this many texels of a row may be read.
  int32_t enlargedlength = 0;
};

// The region is not empty. The texels of a row of one or two pixels are read before it is written;
// longer rows must not overlap their texels.
using blitkernel = void(const paint&, const drawregion&, const sampling&);

struct blitter {
  blitkernel* straight;
  blitkernel* mapped;
};

inline constexpr int texelfractionbits = 12;

// A position among texels, or a step between two positions, with `texelfractionbits`.
struct texelpoint {
  int32_t u;
  int32_t v;
};

// Most columns that are mapped at once; a multiple of every vector's lanes.
inline constexpr int maxmappedcolumns = 512;

// The steps, for a texel's colour s and a target pixel d, in all four bytes:
//   copy    s
//   add     min(d + s, 255); `addrgb` lets the alpha byte wrap
//   mix     (s x w + d x (256 - w)) >> 8, where w is the texel's alpha; `mixrgb` writes alpha 0
//   weigh   (s x opacity + d x keep) >> 8
//   fade    d, shaded
// A "shaded" kernel shades s first, and scales the w of a mix by the opacity. A "keyed" one leaves
// d as it is where the texel is 0.
struct blitkernels {
  // The paint's colour.
  blitkernel *fillcopy, *fillfade, *filladdrgb;

  // Bytes that choose between the paint's colour and its background.
  blitter stencilcopy, stencilmix, stenciladd, stencilkeyedcopy;

  // Bytes that index the palette.
  blitter indexcopy, indexshadedcopy;
  blitter indexkeyedcopy, indexkeyedshadedcopy, indexkeyedshadedweigh;
  blitter indexkeyedadd, indexkeyedshadedadd;

  // Words.
  blitter copy, shadedcopy, keyedcopy, keyedshadedcopy, keyedshadedweigh;
  blitter add, addrgb, shadedadd, keyedshadedadd;
  blitter mix, shadedmix, mixrgb, shadedmixrgb, keyedshadedmixrgb;

  // Stores the indices of `count` texels along a line, and may fill the rest of the last vector.
  void (*mapline)(int32_t* indices, int count, texelpoint start, texelpoint step, int32_t pitch);
};

namespace sse2 {
extern const blitkernels blits;
}
namespace avx2 {
extern const blitkernels blits;
}

}  // namespace tempera
