#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "rasterizer/fillers.h"
#include "rasterizer/planes.h"
#include "rasterizer/stages.h"
#include "rasterizer/walk.h"

namespace tempera::TEMPERA_WIDTH {
namespace {

// The location of pixels that have no texture.
struct nowhere {};

// A source gives the stages their first values, and moves as the planes do. The others are built
// on this one, which has nothing but the colour.
struct gouraud {
  static cornerorder sort(const trianglesetup& setup, const gridcorners&) {
    return sortcorners(setup.corners[0].y, setup.corners[1].y, setup.corners[2].y);
  }

  // Alpha has no gradient of its own: its step is the high word of red's.
  static words colourstep(float4 step) { return repeatwords<0, 2, 4, 5>(truncatetoint(step)); }

  explicit gouraud(const sortedtriangle&) {}
  static bool isdegenerate() { return false; }
  void startspan(int32_t /*x*/, int32_t /*clipped*/) {}
  void nextrow(int32_t /*y*/) {}

  // `here` and `advance` go along a span, `done` pixels into a period, and `fetch` follows.
  static nowhere here(const uniforms&) { return {}; }
  void advance(int /*done*/) {}
  void fetch(fragments&, nowhere, const colourplane&, const uniforms&) {}
};

struct gouraudperpixel : gouraud {
  using gouraud::gouraud;

  static void fetch(fragments& f, nowhere, const colourplane& colours, const uniforms&) {
    f.colour = colours.perpixel();
  }
};

// How the colour words of an untextured triangle are kept from wrapping. The rounding of the
// gradients can carry a lane a little past either end of its channel at an edge, where its word
// would show the other end. Such a lane is moved by as far as its values can fall below 0, or
// back by as far as they can rise above 65535, so that none of them wraps, and is limited at that
// end: `low` and `high` say how far. Both are 0 in a lane that stays inside, as in most triangles,
// and in one whose values could span more than a word, which wraps as before. Where a lane that
// needs limiting shows one whole part throughout, as alpha near its ends mostly does, a filler that
// shows only whole parts can hold that part instead, at no cost per pixel.
struct colourlimits {
  words low;
  words high;
  words steady;  // all ones in those lanes
  words steadyvalue;
  bool needed;    // in some lane
  bool unsteady;  // in some lane that is not steady
};

colourlimits limitsof(const sortedtriangle& triangle, const colourplane& colours,
                      const drawregion& target) {
  const trianglewalk& walk = triangle.walk;
  // The steps before they are cut to words; alpha's is the high word of red's.
  const auto whole = [](float4 gradient) {
    const int4 steps = truncatetoint(gradient);
    return tofloat(__builtin_shufflevector(steps, steps >> 16, 0, 1, 2, 6));
  };
  const float4 x = whole(colours.gradientx());
  const float4 y = whole(colours.gradienty());
  const float dxm = float(walk.middle.x - walk.top.x);
  const float dym = float(walk.middle.y - walk.top.y);
  const float dxb = float(walk.bottom.x - walk.top.x);
  const float dyb = float(walk.bottom.y - walk.top.y);
  // A plane's extremes are at the corners. A pixel takes the value one column to its right, which
  // lies between the edges as the walk steps them, and their rounded slopes take them less than a
  // 65536th of a column a row outside the triangle. The sums here round, too.
  const auto size = [](float4 v) { return float4(_mm_andnot_ps(repeat(-0.0F), v)); };
  const float4 slack = size(x) * ((std::abs(dxm) + std::abs(dxb)) * 0x1p-20F + dyb * 0x1p-16F) +
                       size(y) * ((dym + dyb) * 0x1p-20F) + 0x1p-4F;
  const float4 middle = x * dxm + y * dym;
  const float4 bottom = x * dxb + y * dyb;
  const float4 top =
      tofloat(bytesof(triangle.corners[triangle.order.top].colour)) * float4{256, 256, 256, 257};
  // Only the pixels inside the target are stored, and a far triangle's values often span more
  // than a word where the target shows few of them. They take values from the columns 1 to the
  // width and the rows of the walk that the target holds, where a plane's extremes are at the
  // corners of that box.
  const float left = float(1 - int64_t(walk.top.x));
  const float right = float(int64_t(target.width) - walk.top.x);
  const float first = float(walk.firstrow() - walk.top.y);
  const float last = float(int64_t(std::min(walk.bottom.y, target.height)) - 1 - walk.top.y);
  const float4 boxslack = (size(x) * std::max(std::abs(left), std::abs(right)) +
                           size(y) * std::max(std::abs(first), std::abs(last))) *
                              0x1p-20F +
                          0x1p-4F;
  const float4 boxleast = top + _mm_min_ps(x * left, x * right) + _mm_min_ps(y * first, y * last);
  const float4 boxmost = top + _mm_max_ps(x * left, x * right) + _mm_max_ps(y * first, y * last);
  const float4 least = _mm_max_ps(top + _mm_min_ps(_mm_min_ps(middle, bottom), float4{}) - slack,
                                  boxleast - boxslack);
  const float4 most = _mm_min_ps(top + _mm_max_ps(_mm_max_ps(middle, bottom), float4{}) + slack,
                                 boxmost + boxslack);
  // The values are whole numbers.
  const int4 fits = most - least <= repeat(UINT16_MAX - 1);
  const int4 low = truncatetoint(_mm_max_ps(-least, float4{})) & fits;
  const int4 high = truncatetoint(_mm_max_ps(most - UINT16_MAX, float4{})) & fits;
  const int4 needed = (low | high) != 0;
  const auto part = [](float4 v) {
    return truncatetoint(_mm_min_ps(_mm_max_ps(v, float4{}), repeat(UINT16_MAX)) * (1.0F / 256));
  };
  const int4 steady = needed & (part(least) == part(most));
  return {repeatwords<0, 2, 4, 6>(low),
          repeatwords<0, 2, 4, 6>(high),
          repeatwords<0, 2, 4, 6>(steady),
          repeatwords<0, 2, 4, 6>((part(most) << 8) & steady),
          _mm_movemask_epi8(__m128i(needed)) != 0,
          _mm_movemask_epi8(__m128i(needed & ~steady)) != 0};
}

// Whether a triangle is small enough for a bound that is quick to find. With fewer than 96 columns
// and rows from the top corner, and steps of less than half a channel a column, the rounded steps,
// the approximate reciprocal and the edges' rounded slopes together move a value by less than 200
// units: blue, green and red stay inside unless a corner's is 0, and alpha, whose steps are then 0
// or -1, moves by less than 100 units.
bool issmall(const sortedtriangle& triangle, const gridcorners& points,
             const colourplane& colours) {
  const auto& corners = triangle.corners;
  const int4 least = int4(_mm_min_epi16(
      _mm_min_epi16(__m128i(bytesof(corners[0].colour)), __m128i(bytesof(corners[1].colour))),
      __m128i(bytesof(corners[2].colour))));
  const auto size = [](float4 v) { return _mm_andnot_ps(repeat(-0.0F), v); };
  const float4 steepest = _mm_max_ps(size(colours.gradientx()), size(colours.gradienty()));
  const int4 outside = (least == 0) | (steepest > repeat(32767));
  const int32_t width = std::max({points.x[0], points.x[1], points.x[2]}) -
                        std::min({points.x[0], points.x[1], points.x[2]});
  const int32_t rows = triangle.walk.bottom.y - triangle.walk.top.y;
  return uint32_t(width) + uint32_t(rows) < 96 && (_mm_movemask_ps(float4(outside)) & 7) == 0;
}

// An untextured source whose colour words are limited as `colourlimits` says, once the plane has
// been moved by low - high.
template <class Base>
struct limitedcolour : Base {
  limitedcolour(const Base& base, const colourlimits& limits) : Base(base), limits(limits) {}

  void fetch(fragments& f, nowhere at, const colourplane& colours, const uniforms& in) {
    Base::fetch(f, at, colours, in);
    const auto limit = [&](words colour) {
      return addsaturated(subtractsaturated(colour, limits.low), limits.high);
    };
    f.colour = each(limit, f.colour);
  }

  colourlimits limits;
};

struct flat : gouraud {
  explicit flat(const sortedtriangle& triangle)
      : gouraud(triangle), colour(broadcast(triangle.corners[0].colour)) {}

  void fetch(fragments& f, nowhere, const colourplane&, const uniforms&) const {
    f.value = widen(colour);
  }

  pixels colour;
};

template <addressing Address>
struct texture : gouraud {
  static words colourstep(float4 step) { return repeatwords<0, 2, 4, 6>(truncatetoint(step)); }

  explicit texture(const sortedtriangle& triangle) : gouraud(triangle), plane(triangle) {}
  void startspan(int32_t x, int32_t /*clipped*/) { plane.startspan(x); }
  void advance(int done) { plane.advance(done); }
  void nextrow(int32_t /*y*/) { plane.nextrow(); }

  auto here(const uniforms& in) const { return locate<Address, 1>(plane.coordinates(), in); }

  static void fetch(fragments& f, const location<1>& at, const colourplane&, const uniforms& in) {
    f.coordinates = at.coordinates;
    f.texels = lookup(in.textures[0].texels, at.indices[0]);
    f.value = widen(f.texels);
  }

  textureplane plane;
};

// Mixes one texture for each corner.
template <addressing Address>
struct tritexture {
  // By whole rows, and so that the top corner of a front face's level top is its left one: the
  // weights start there.
  static cornerorder sort(const trianglesetup&, const gridcorners& p) {
    if (p[0].y == p[2].y && p[0].y < p[1].y) return {0, 2, 1};
    return sortcorners(p[0].y, p[1].y, p[2].y);
  }

  static words colourstep(float4 step) { return repeatwords<0, 2, 4, 6>(roundtoint(step)); }

  explicit tritexture(const sortedtriangle& triangle) : plane(triangle), weights(triangle) {}
  bool isdegenerate() const { return weights.isdegenerate(); }

  void startspan(int32_t x, int32_t clipped) {
    plane.startspan(x);
    weights.startspan(clipped);
  }
  void advance(int done) { plane.advance(done); }
  void nextrow(int32_t y) {
    plane.nextrow();
    weights.nextrow(y);
  }

  auto here(const uniforms& in) const { return locate<Address, 3>(plane.coordinates(), in); }

  // A mix below 0 goes on as a large unsigned word.
  void fetch(fragments& f, const location<3>& at, const colourplane&, const uniforms& in) {
    f.coordinates = at.coordinates;
    const auto mix = [](words a, words b, words c) { return (a + b + c) * 2; };
    f.value = each(mix, share<0>(at, in), share<1>(at, in), share<2>(at, in));
    weights.advance();
  }

  template <int Corner>
  widepixels share(const location<3>& at, const uniforms& in) const {
    const pixels texels = lookup(in.textures[Corner].texels, at.indices[Corner]);
    return each(mulhighsigned, widen(texels), weights.weight<Corner>());
  }

  textureplane plane;
  weightplane weights;
};

// Rounds the corners to pixels. False when one is not a number, or too far out for the walk.
bool snap(const trianglesetup& setup, gridcorners& points) {
  constexpr uint32_t reach = 1U << 30;
  uint32_t outside = 0;
  for (int i = 0; i < 3; ++i) {
    points.x[i] = roundtoint(setup.corners[i].x);
    points.y[i] = roundtoint(setup.corners[i].y);
    outside |= (points[i].x + reach) | (points[i].y + reach);
  }
  return outside < 2 * reach;
}

template <stage... Stages, class Source, class Location>
[[gnu::always_inline]] inline pixels shade(pixels target, const widepixels& colour,
                                           const Location& at, Source& source,
                                           const colourplane& colours, const uniforms& in) {
  fragments f{target, colour};
  source.fetch(f, at, colours, in);
  (Stages(f, in), ...);
  return (pack(f.value) & ~f.holes) | (target & f.holes);
}

// Whole vectors, and then a last one that has from one pixel to all of them. A batch of vectors is
// located before any is shaded: its indices then come from memory, which is quicker than taking
// them out of a vector. The row has `room` pixels from the span's start, at least `count`.
template <stage... Stages, class Source>
void trianglespan(uint32_t* span, int count, int room, Source& source, colourplane& colours,
                  const uniforms& in) {
  const auto shade = [&](pixels target, const widepixels& colour, const auto& at) {
    return tempera::TEMPERA_WIDTH::shade<Stages...>(target, colour, at, source, colours, in);
  };
  int done = 0;
  pixels previous{};
  const auto shadewhole = [&](const auto& at) {
    previous = shade(load(span + done), colours.whole(), at);
    store(span + done, previous);
    colours.advance();
    done += lanes;
  };
  using location = decltype(source.here(in));
  if constexpr (std::is_same_v<location, nowhere>) {
    constexpr int unrolled = 4;
    while (count - done > unrolled * lanes) {
      for (int i = 0; i < unrolled; ++i) shadewhole(nowhere());
    }
    while (count - done > lanes) shadewhole(nowhere());
  } else {
    // A row of a small triangle often has one whole vector before its last: too few for a batch.
    if (count - done > lanes && count - done <= 2 * lanes) {
      const location at = source.here(in);
      source.advance(lanes);
      shadewhole(at);
    }
    while (count - done > lanes) {
      constexpr int batch = 32;
      static_assert(batch * lanes % textureplane::period == 0);
      const int vectors = std::min((count - done - 1) / lanes, batch);
      location located[batch];
      for (int i = 0; i < vectors;) {
        for (int step = lanes; step <= textureplane::period && i < vectors; step += lanes) {
          located[i++] = source.here(in);
          source.advance(step);
        }
      }
      for (int i = 0; i < vectors; ++i) shadewhole(located[i]);
    }
  }
  const int rest = count - done;
  if (masksstores && room - done >= lanes) {
    // Most spans end well inside their row, where a whole store beats a masked one.
    const pixels target = load(span + done);
    storeover(span + done, rest, shade(target, colours.last(rest), source.here(in)), target);
    return;
  }
  const pixels last = shade(loadfirst(span + done, rest), colours.last(rest), source.here(in));
  if (done > 0) {
    storeafter(span + done, rest, last, previous);
  } else {
    storefirst(span + done, rest, last);
  }
}

// A span of `count` pixels, at most `Vectors` vectors, with room in its row for them all: they
// are loaded and stored whole, and the pixels beyond the count written back as they were. The rows
// of a small triangle are too short and too varied in length for a branch on them to be guessed.
// Moving the planes one vector beyond the span does no harm, since each row starts them afresh.
template <int Vectors, stage... Stages, class Source>
void shortspan(uint32_t* span, int count, Source& source, colourplane& colours,
               const uniforms& in) {
  for (int i = 0; i < Vectors; ++i) {
    const int rest = count - i * lanes;
    const pixels target = load(span + i * lanes);
    const pixels shaded =
        shade<Stages...>(target, colours.last(rest), source.here(in), source, colours, in);
    storeover(span + i * lanes, rest, shaded, target);
    if (i + 1 < Vectors) {
      colours.advance();
      source.advance((i + 1) * lanes);
    }
  }
}

template <stage... Stages, class Source>
void fillrows(const trianglesetup& setup, const drawregion& target, const gridcorners& points,
              const sortedtriangle& triangle, Source& source, colourplane& colours);

template <stage... Stages>
struct stages {};

// Flattened, so that each filler is one piece of code that holds only what its stages need.
template <class Source, stage... Stages>
TEMPERA_FLATTEN void fill(const trianglesetup& setup, const drawregion& target) {
  gridcorners points;
  if (!snap(setup, points)) return;
  const cornerorder order = Source::sort(setup, points);
  const sortedtriangle triangle{setup.corners, order, {points, order}, setup.blendcorners};
  if (triangle.walk.isempty()) return;
  Source source(triangle);
  if (source.isdegenerate()) return;
  colourplane colours(triangle, Source::colourstep);
  if constexpr (std::is_same_v<Source, gouraud> || std::is_same_v<Source, gouraudperpixel>) {
    constexpr bool wholeparts = std::is_same_v<stages<Stages...>, stages<plaincolour>>;
    const uint32_t alpha = setup.corners[order.top].colour >> 24;
    const bool endalpha = alpha == 0 || alpha == UINT8_MAX;
    if (issmall(triangle, points, colours) && (wholeparts || !endalpha)) {
      // Alpha at 0 or 255 then shows that end throughout, and moved half a byte inside it does
      // too, without wrapping. No other lane is at an end here.
      if constexpr (wholeparts) colours.leaveends();
    } else {
      const colourlimits limits = limitsof(triangle, colours, target);
      if constexpr (wholeparts) colours.hold(limits.steady, limits.steadyvalue);
      if (wholeparts ? limits.unsteady : limits.needed) {
        colours.shift(limits.low - limits.high);
        limitedcolour<Source> limited(source, limits);
        return fillrows<Stages...>(setup, target, points, triangle, limited, colours);
      }
    }
  }
  fillrows<Stages...>(setup, target, points, triangle, source, colours);
}

// The rows of a triangle that `fill` has set up.
template <stage... Stages, class Source>
void fillrows(const trianglesetup& setup, const drawregion& target, const gridcorners& points,
              const sortedtriangle& triangle, Source& source, colourplane& colours) {
  // Copies, which the compiler knows that no pixel overwrites.
  const uniforms in(setup);
  const drawregion region = target;

  // Without a texture, storing no pixels takes less time than guessing which rows have none.
  constexpr bool fillsemptyrows = masksstores && (std::is_same_v<Source, gouraud> ||
                                                  std::is_same_v<Source, limitedcolour<gouraud>>);

  // Every row's columns lie between those of the corners. Where they are few, and the row has
  // room after them, each row is a fixed number of whole vectors, as many as the widest needs.
  // Without branches: which corner lies where is not to be guessed.
  const auto& [x0, x1, x2] = points.x;
  const int32_t left01 = choose(x1 < x0, x1, x0);
  const int32_t right01 = choose(x1 < x0, x0, x1);
  const int32_t least = choose(x2 < left01, x2, left01);
  const int32_t most = choose(right01 < x2, x2, right01);
  const auto fits = [&](int vectors) {
    return least >= 0 && most - least <= vectors * lanes && most <= region.width - vectors * lanes;
  };
  const auto shortrows = [&]<int Vectors>() {
    triangle.walk.rows(region.height, [&](int32_t y, int32_t left, int32_t right) {
      colours.startspan(left);
      source.startspan(left, 0);
      shortspan<Vectors, Stages...>(region.start + y * region.pitch + left, right - left, source,
                                    colours, in);
      colours.nextrow();
      source.nextrow(y);
    });
  };
  // Without masked stores, a branch on the count costs less than the pixels beyond it.
  if constexpr (masksstores) {
    if (fits(1)) return shortrows.template operator()<1>();
    if (fits(2)) return shortrows.template operator()<2>();
  }

  triangle.walk.rows(region.height, [&](int32_t y, int32_t left, int32_t right) {
    const int32_t x = std::min(std::max(left, 0), region.width);
    const int32_t count = std::min(right, region.width) - x;
    if (fillsemptyrows || count > 0) {
      colours.startspan(x);
      source.startspan(x, x - left);
      trianglespan<Stages...>(region.start + y * region.pitch + x, count, region.width - x, source,
                              colours, in);
    }
    colours.nextrow();
    source.nextrow(y);
  });
}

}  // namespace

constinit const fillertable fillers{
    .flattriangle = fill<flat>,
    .gouraudtriangle = fill<gouraud, plaincolour>,
    .gouraudtriangle_perpixel = fill<gouraudperpixel, plaincolour>,
    .gouraudtriangle_alpha = fill<gouraud, translucentcolour>,

    .texturedtriangle_wrap = fill<texture<wrap>, modulate>,
    .texturedtriangle_wrap_fog = fill<texture<wrap>, modulate, fog>,
    .texturedtriangle_wrap_key = fill<texture<wrap>, key, modulate>,
    .texturedtriangle_wrap_key_fog = fill<texture<wrap>, key, modulate, fog>,
    .texturedtriangle_wrap_alpha = fill<texture<wrap>, modulate, constantalpha>,
    .texturedtriangle_wrap_alpha_fog = fill<texture<wrap>, modulate, constantalpha, fog>,
    .texturedtriangle_wrap_texalpha = fill<texture<wrap>, modulate, texelalpha>,
    .texturedtriangle_wrap_texalpha_fog = fill<texture<wrap>, modulateopacity, texelalpha, fog>,
    .texturedtriangle_wrap_key_add = fill<texture<wrap>, key, add>,
    .texturedtriangle_wrap_key_sub = fill<texture<wrap>, key, subtract>,
    .texturedtriangle_wrap_alpha_add = fill<texture<wrap>, add, constantalpha>,
    .texturedtriangle_wrap_alpha_sub = fill<texture<wrap>, subtract, constantalpha>,

    .texturedtriangle_clamp = fill<texture<clamp>, modulate>,
    .texturedtriangle_clamp_fog = fill<texture<clamp>, modulate, fog>,
    .texturedtriangle_clamp_add = fill<texture<clamp>, add>,
    .texturedtriangle_clamp_sub = fill<texture<clamp>, subtract>,
    .texturedtriangle_clamp_alpha = fill<texture<clamp>, modulate, constantalpha>,
    .texturedtriangle_clamp_alpha_fog = fill<texture<clamp>, modulate, constantalpha, fog>,
    .texturedtriangle_clamp_shadow = fill<texture<clamp>, modulate, shadow>,
    .texturedtriangle_clamp_fog_shadow = fill<texture<clamp>, modulate, shadow, fog>,
    .texturedtriangle_clamp_alpha_shadow = fill<texture<clamp>, modulate, constantalpha, shadow>,
    .texturedtriangle_clamp_alpha_fog_shadow =
        fill<texture<clamp>, modulate, constantalpha, shadow, fog>,

    .texturedtriangle_axis = fill<texture<clamp>, modulate>,
    .texturedtriangle_axis_fog = fill<texture<clamp>, modulate, fog>,
    .texturedtriangle_axis_add = fill<texture<clamp>, add>,
    .texturedtriangle_axis_sub = fill<texture<clamp>, subtract>,

    .texturedtriangle_remap = fill<texture<remap>, modulate>,
    .texturedtriangle_remap_fog = fill<texture<remap>, modulate, fog>,
    .texturedtriangle_remap_alpha = fill<texture<remap>, modulate, constantalpha>,
    .texturedtriangle_remap_alpha_fog = fill<texture<remap>, modulate, constantalpha, fog>,
    .texturedtriangle_remap_shadow = fill<texture<remap>, modulate, shadow>,
    .texturedtriangle_remap_fog_shadow = fill<texture<remap>, modulate, shadow, fog>,
    .texturedtriangle_remap_alpha_shadow = fill<texture<remap>, modulate, constantalpha, shadow>,
    .texturedtriangle_remap_alpha_fog_shadow =
        fill<texture<remap>, modulate, constantalpha, shadow, fog>,

    .tritexturetriangle_remap = fill<tritexture<remap>, modulate>,
    .tritexturetriangle_remap_fog = fill<tritexture<remap>, modulate, fog>,
    .tritexturetriangle_remap_shadow = fill<tritexture<remap>, modulate, shadow>,
    .tritexturetriangle_remap_fog_shadow = fill<tritexture<remap>, modulate, shadow, fog>,
    .tritexturetriangle_clamp = fill<tritexture<clamp>, modulate>,
    .tritexturetriangle_clamp_fog = fill<tritexture<clamp>, modulate, fog>,
    .tritexturetriangle_clamp_shadow = fill<tritexture<clamp>, modulate, shadow>,
    .tritexturetriangle_clamp_fog_shadow = fill<tritexture<clamp>, modulate, shadow, fog>,
};

}  // namespace tempera::TEMPERA_WIDTH
