#include "rendercontext/blitkernels.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "rendercontext/pixelsteps.h"
#include "util/simd/lanes.h"
#include "util/simd/rowparts.h"

// A kernel is an addressing, a format and a pixel step, put together by the one row walk.
namespace tempera::TEMPERA_WIDTH {
namespace {

using namespace steps;
using simd::lanes;

// Addressings: which texel each column of a row takes.

template <class Texel>
struct straight {
  straight(const Texel* texels, const sampling& where, int y)
      : row(texels + where.first + y * where.pitch) {}
  Texel operator[](int x) const { return row[x]; }
  pixels load(const auto& part) const { return part.load(row); }

  const Texel* row;
};

template <class Texel>
struct mapped {
  mapped(const Texel* texels, const sampling& where, int y)
      : row(texels + where.first +
            ptrdiff_t((where.v + y * where.dv) >> rowfractionbits) * where.pitch),
        columns(where.columns) {}
  Texel operator[](int x) const { return row[columns[x]]; }
  pixels load(const auto& part) const {
    return simd::gather(part, [&](int x) { return (*this)[x]; });
  }

  const Texel* row;
  const int32_t* columns;
};

// The texels of an enlargement lie close enough together for one load, but for a row's last few.
template <class Texel>
struct enlarged : mapped<Texel> {
  enlarged(const Texel* texels, const sampling& where, int y)
      : mapped<Texel>(texels, where, y), lastload(where.enlargedlength - lanes) {}
  pixels load(const auto& part) const {
    const int32_t first = this->columns[part.column(0)];
    if (first > lastload) return mapped<Texel>::load(part);
    const pixels wanted = part.load(reinterpret_cast<const uint32_t*>(this->columns));
    return simd::permute(simd::load(this->row + first), wanted - first);
  }

  int32_t lastload;
};

// Formats: what colour a texel has.

struct solid {
  using texel = uint8_t;
  explicit solid(const paint& with) : colour(simd::broadcast(with.colour)) {}
  texels fetch(const auto& /*row*/, const auto& /*part*/) const { return {colour, colour}; }

  pixels colour;
};

struct stencil : solid {
  explicit stencil(const paint& with) : solid(with), background(simd::broadcast(with.background)) {}
  texels fetch(const auto& row, const auto& part) const {
    const pixels key = row.load(part);
    return {key == 0 ? background : colour, key};
  }

  pixels background;
};

struct indexed {
  using texel = uint8_t;
  explicit indexed(const paint& with) : palette(with.palette) {}
  texels fetch(const auto& row, const auto& part) const {
    return {simd::gather(part, [&](int x) { return palette[row[x]]; }), row.load(part)};
  }

  const uint32_t* palette;
};

struct direct {
  using texel = uint32_t;
  explicit direct(const paint& /*unused*/) {}
  static texels fetch(const auto& row, const auto& part) {
    const pixels word = row.load(part);
    return {word, word};
  }
};

// The walk. `shade(part)` gives the new pixels for a part of the row.

// Rows of a target lie a page or more apart, and the processor's own prefetch starts late on each,
// so a row asks for the pixels of one further down as it goes.
constexpr int prefetchrows = 2;

// The first and last vectors overlap the ones between them. They are computed from the
// untouched row and stored last, so no pixel is blended twice and there is no scalar tail.
void walklongrow(uint32_t* row, const uint32_t* ahead, int width, bool align, const auto& shade) {
  const int last = width - lanes;
  const pixels head = shade(simd::wholevector{0});
  const pixels tail = shade(simd::wholevector{last});
  const int second =
      lanes - (align ? int(reinterpret_cast<uintptr_t>(row) / sizeof *row % lanes) : 0);
#pragma GCC unroll 2
  for (int x = second; x < last; x += lanes) {
    simd::prefetch(ahead + x);
    simd::store(row + x, shade(simd::wholevector{x}));
  }
  simd::store(row, head);
  simd::store(row + last, tail);
}

template <template <class> class Addressing, class Format, class Step>
TEMPERA_FLATTEN void blit(const paint& with, const drawregion& target, const sampling& source) {
  // Copies, which the compiler knows that no store to a pixel changes.
  const Format format(with);
  const Step step(with);
  const drawregion region = target;
  const sampling where = source;
  const auto* stored = static_cast<const typename Format::texel*>(with.texels);

  const auto walkrows = [&](const auto& walkrow) {
    for (int y = 0; y < region.height; ++y) {
      uint32_t* row = region.start + y * region.pitch;
      const Addressing<typename Format::texel> texelrow(stored, where, y);
      const uint32_t* ahead =
          y + prefetchrows < region.height ? row + prefetchrows * region.pitch : row;
      walkrow(row, ahead,
              [&](const auto& part) { return step(format.fetch(texelrow, part), part.load(row)); });
    }
  };
  if (region.width >= lanes) {
    // Aligned stores often take one more vector, which does not pay where texels are gathered.
    constexpr bool align = !std::is_same_v<Addressing<uint32_t>, mapped<uint32_t>>;
    walkrows([&](uint32_t* row, const uint32_t* ahead, const auto& shade) {
      walklongrow(row, ahead, region.width, align, shade);
    });
  } else {
    const simd::shortrow part(region.width);
    walkrows(
        [&](uint32_t* row, const uint32_t*, const auto& shade) { part.store(row, shade(part)); });
  }
}

template <class Format, class Step>
void blitmapped(const paint& with, const drawregion& target, const sampling& source) {
  if constexpr (simd::canpermute && std::is_same_v<Format, direct>) {
    if (source.enlargedlength > 0) return blit<enlarged, Format, Step>(with, target, source);
  }
  blit<mapped, Format, Step>(with, target, source);
}

template <class Format, class Step>
constexpr blitter kernel{blit<straight, Format, Step>, blitmapped<Format, Step>};

void mapline(int32_t* indices, int count, texelpoint start, texelpoint step, int32_t pitch) {
  pixels u = uint32_t(start.u) + simd::lanenumbers() * uint32_t(step.u);
  pixels v = uint32_t(start.v) + simd::lanenumbers() * uint32_t(step.v);
  for (int x = 0; x < count; x += lanes) {
    const pixels index = (v >> texelfractionbits) * uint32_t(pitch) + (u >> texelfractionbits);
    simd::store(reinterpret_cast<uint32_t*>(indices + x), index);
    u += uint32_t(step.u) * lanes;
    v += uint32_t(step.v) * lanes;
  }
}

}  // namespace

constinit const blitkernels blits{
    .fillcopy = blit<straight, solid, copy<plain>>,
    .fillfade = blit<straight, solid, fade>,
    .filladdrgb = blit<straight, solid, addrgb>,

    .stencilcopy = kernel<stencil, copy<plain>>,
    .stencilmix = kernel<stencil, mix<plain>>,
    .stenciladd = kernel<stencil, add<plain>>,
    .stencilkeyedcopy = kernel<stencil, keyed<copy<plain>>>,

    .indexcopy = kernel<indexed, copy<plain>>,
    .indexshadedcopy = kernel<indexed, copy<shaded>>,
    .indexkeyedcopy = kernel<indexed, keyed<copy<plain>>>,
    .indexkeyedshadedcopy = kernel<indexed, keyed<copy<shaded>>>,
    .indexkeyedshadedweigh = kernel<indexed, keyed<weigh>>,
    .indexkeyedadd = kernel<indexed, keyed<add<plain>>>,
    .indexkeyedshadedadd = kernel<indexed, keyed<add<shaded>>>,

    .copy = kernel<direct, copy<plain>>,
    .shadedcopy = kernel<direct, copy<shaded>>,
    .keyedcopy = kernel<direct, keyedword>,
    .keyedshadedcopy = kernel<direct, keyed<copy<shaded>>>,
    .keyedshadedweigh = kernel<direct, keyed<weigh>>,
    .add = kernel<direct, add<plain>>,
    .addrgb = kernel<direct, addrgb>,
    .shadedadd = kernel<direct, add<shaded>>,
    .keyedshadedadd = kernel<direct, keyed<add<shaded>>>,
    .mix = kernel<direct, mix<plain>>,
    .shadedmix = kernel<direct, mix<shaded>>,
    .mixrgb = kernel<direct, mixrgb<plain>>,
    .shadedmixrgb = kernel<direct, mixrgb<shaded>>,
    .keyedshadedmixrgb = kernel<direct, keyed<mixrgb<shaded>>>,

    .mapline = mapline,
};

}  // namespace tempera::TEMPERA_WIDTH
