#include "rasterizer/fillers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "rasterizer/plainfiller.h"
#include "runtime/exception.h"
#include "support/guardedbuffer.h"
#include "support/widths.h"

namespace tempera {
namespace {

struct namedfiller {
  bool has(const char* part) const {
    return std::string_view(name).find(part) != std::string_view::npos;
  }

  const char* name;
  filler fillertable::*member;
};

void PrintTo(const namedfiller& which, std::ostream* out) { *out << which.name; }

#define FILLER(name) (namedfiller{#name, &fillertable::name})

constexpr namedfiller catalogue[] = {
    FILLER(flattriangle),
    FILLER(gouraudtriangle),
    FILLER(gouraudtriangle_perpixel),
    FILLER(gouraudtriangle_alpha),
    FILLER(texturedtriangle_wrap),
    FILLER(texturedtriangle_wrap_fog),
    FILLER(texturedtriangle_wrap_key),
    FILLER(texturedtriangle_wrap_key_fog),
    FILLER(texturedtriangle_wrap_alpha),
    FILLER(texturedtriangle_wrap_alpha_fog),
    FILLER(texturedtriangle_wrap_texalpha),
    FILLER(texturedtriangle_wrap_texalpha_fog),
    FILLER(texturedtriangle_wrap_key_add),
    FILLER(texturedtriangle_wrap_key_sub),
    FILLER(texturedtriangle_wrap_alpha_add),
    FILLER(texturedtriangle_wrap_alpha_sub),
    FILLER(texturedtriangle_clamp),
    FILLER(texturedtriangle_clamp_fog),
    FILLER(texturedtriangle_clamp_add),
    FILLER(texturedtriangle_clamp_sub),
    FILLER(texturedtriangle_clamp_alpha),
    FILLER(texturedtriangle_clamp_alpha_fog),
    FILLER(texturedtriangle_clamp_shadow),
    FILLER(texturedtriangle_clamp_fog_shadow),
    FILLER(texturedtriangle_clamp_alpha_shadow),
    FILLER(texturedtriangle_clamp_alpha_fog_shadow),
    FILLER(texturedtriangle_axis),
    FILLER(texturedtriangle_axis_fog),
    FILLER(texturedtriangle_axis_add),
    FILLER(texturedtriangle_axis_sub),
    FILLER(texturedtriangle_remap),
    FILLER(texturedtriangle_remap_fog),
    FILLER(texturedtriangle_remap_alpha),
    FILLER(texturedtriangle_remap_alpha_fog),
    FILLER(texturedtriangle_remap_shadow),
    FILLER(texturedtriangle_remap_fog_shadow),
    FILLER(texturedtriangle_remap_alpha_shadow),
    FILLER(texturedtriangle_remap_alpha_fog_shadow),
    FILLER(tritexturetriangle_remap),
    FILLER(tritexturetriangle_remap_fog),
    FILLER(tritexturetriangle_remap_shadow),
    FILLER(tritexturetriangle_remap_fog_shadow),
    FILLER(tritexturetriangle_clamp),
    FILLER(tritexturetriangle_clamp_fog),
    FILLER(tritexturetriangle_clamp_shadow),
    FILLER(tritexturetriangle_clamp_fog_shadow),
};
static_assert(std::size(catalogue) == sizeof(fillertable) / sizeof(filler));

constexpr int width = 61;
constexpr int height = 23;
constexpr size_t texturelength = (texturesize - 1) * texturepitch + texturesize;
using picture = std::vector<uint32_t>;

struct clip {
  drawregion in(uint32_t* pixels) const {
    return {pixels + ptrdiff_t(top) * width + left, right - left, bottom - top, width};
  }

  int left = 0;
  int top = 0;
  int right = width;
  int bottom = height;
};

// The emulator that runs the 32-bit tests faults on lanes that a masked load leaves out, which no
// processor does. So there the target ends a vector short of its guard page.
#if defined(__i386__) && defined(__linux__)
constexpr size_t targetslack = 8;
#else
constexpr size_t targetslack = 0;
#endif

// Random triangles, with a guard page against one end of everything that a filler touches.
class scene {
 public:
  scene(uint32_t seed, guardedside side)
      : random_(seed),
        target_(background.size() + targetslack, side),
        textures_{guardedbuffer<uint32_t>(texturelength, side),
                  guardedbuffer<uint32_t>(texturelength, side),
                  guardedbuffer<uint32_t>(texturelength, side)},
        shadow_(texturelength, side),
        side_(side) {
    for (uint32_t& pixel : background) pixel = random_();
    for (uint8_t& cell : shadow_) cell = uint8_t(random_());
    for (auto& texture : textures_) {
      for (uint32_t& texel : texture) texel = between(0, 3) == 0 ? 0 : uint32_t(random_());
    }
  }

  int between(int least, int most) { return least + int(random_() % (most - least + 1)); }

  void next(const namedfiller& which) {
    area = between(0, 1) == 0
               ? clip{}
               : clip{between(0, 9), between(0, 5), between(40, width), between(15, height)};
    const int reach = std::array{3, 6, 12, 40, 40, 200, 16000}[between(0, 6)];
    const int parts = between(0, 1) == 0 ? 1 : 4;  // of a pixel; halves are ties
    const int x = between(0, width);
    const int y = between(0, height);
    const auto near = [&](int centre) {
      return float(centre) + float(between(-reach * parts, reach * parts)) / float(parts);
    };
    for (trianglecorner& corner : setup.corners) {
      corner = {near(x),
                near(y),
                1 / float(between(50, 500)),
                uint32_t(random_()),
                float(between(-9000, 40000)),
                float(between(-9000, 40000))};
    }
    for (int i = 0; i < 3; ++i)
      setup.textures[i] = {textures_[i].data(), uint16_t(between(0, 2000)), anyuv()};
    setup.texmin = which.has("_axis") ? anyuv() : uvwords{word(0, 3000), word(0, 3000)};
    setup.texmax = which.has("_axis") ? anyuv() : uvwords{word(2000, 0x3FFF), lasttexel};
    setup.destweight = uint16_t(between(0, 255) * 256);
    setup.sourceweight = uint16_t(0xFF00 - setup.destweight);
    setup.fogcolour = random_();
    setup.opacity = uint8_t(setup.fogcolour >> 8);  // another draw would change every later case
    const size_t length = between(1, between(0, 1) == 0 ? 5000 : int(texturelength));
    setup.shadow = {side_ == guardedside::front ? shadow_.first(length) : shadow_.last(length),
                    unsigned(between(0, 8))};
  }

  uvwords anyuv() { return {word(INT16_MIN, INT16_MAX), word(INT16_MIN, INT16_MAX)}; }

  picture draw(const namedfiller& which) {
    std::ranges::copy(background, target_.begin());
    (fillers().*which.member)(setup, area.in(target_.data()));
    return {target_.begin(), target_.end() - targetslack};
  }

  picture background = picture(size_t(width) * height);
  trianglesetup setup;
  clip area;

 private:
  int16_t word(int least, int most) { return int16_t(between(least, most)); }

  std::mt19937 random_;
  guardedbuffer<uint32_t> target_;
  guardedbuffer<uint32_t> textures_[3];
  guardedbuffer<uint8_t> shadow_;
  guardedside side_;
};

testing::AssertionResult same(const picture& actual, const picture& expected) {
  const auto [a, e] = std::ranges::mismatch(actual, expected);
  if (a == actual.end()) return testing::AssertionSuccess();
  const auto at = a - actual.begin();
  return testing::AssertionFailure()
         << formatted("pixel (%d, %d) is %08x, not %08x", int(at % width), int(at / width), *a, *e)
                .data();
}

class EveryFiller : public testing::TestWithParam<namedfiller> {};

INSTANTIATE_TEST_SUITE_P(, EveryFiller, testing::ValuesIn(catalogue),
                         testing::PrintToStringParamName());

TEST_P(EveryFiller, MatchesThePlainCalculation) {
  for (const guardedside side : {guardedside::front, guardedside::back}) {
    scene s(uint32_t(side), side);
    int drawn = 0;
    for (int number = 0; number < 200 && !HasFailure(); ++number) {
      s.next(GetParam());
      picture expected = s.background;
      plainfill(GetParam().name, s.setup, s.area.in(expected.data()));
      drawn += expected != s.background;
      ateachwidth(
          [&] { EXPECT_TRUE(same(s.draw(GetParam()), expected)) << "triangle " << number; });
    }
    EXPECT_GT(drawn, 100);
  }
}

// Longer than the batches in which texels are located.
TEST_P(EveryFiller, MatchesItOnLongSpans) {
  constexpr int length = 600;
  constexpr int rows = 12;
  scene s(3, guardedside::back);
  s.next(GetParam());
  const float places[3][2] = {{-20, 0}, {5, rows}, {length + 20, 2}};
  for (int i = 0; i < 3; ++i) {
    s.setup.corners[i].x = places[i][0];
    s.setup.corners[i].y = places[i][1];
  }
  const picture background(size_t(length) * rows, 0x80406080);
  picture expected = background;
  plainfill(GetParam().name, s.setup, {expected.data(), length, rows, length});
  ateachwidth([&] {
    picture actual = background;
    (fillers().*GetParam().member)(s.setup, {actual.data(), length, rows, length});
    EXPECT_TRUE(actual == expected && actual != background);
  });
}

TEST_P(EveryFiller, StaysInsideWhateverItIsGiven) {
  constexpr float infinity = std::numeric_limits<float>::infinity();
  constexpr float extremes[] = {0,       1e-40F,  32768, 65536,    65540, 1e7F, 0x1p30F - 64,
                                0x1p30F, 0x1p31F, 3e38F, infinity, NAN};
  for (const guardedside side : {guardedside::front, guardedside::back}) {
    scene s(uint32_t(side), side);
    for (int number = 0; number < 300 && !HasFailure(); ++number) {
      s.next(GetParam());
      s.setup.texmin = s.anyuv();
      s.setup.texmax = s.anyuv();
      for (trianglecorner& c : s.setup.corners) {
        for (float* value : {&c.x, &c.y, &c.reciprocal, &c.u, &c.v}) {
          if (s.between(0, 3) != 0) continue;
          *value = extremes[s.between(0, std::size(extremes) - 1)] * float(s.between(0, 1) * 2 - 1);
        }
      }
      ateachwidth([&] {
        (fillers().*GetParam().member)(s.setup, {});
        const picture actual = s.draw(GetParam());
        picture expected = s.background;
        for (int y = s.area.top; y < s.area.bottom; ++y) {
          const int start = y * width + s.area.left;
          std::copy_n(&actual[start], s.area.right - s.area.left, &expected[start]);
        }
        EXPECT_TRUE(same(actual, expected)) << "triangle " << number;
      });
    }
  }
}

// Figures worked out by hand, which hold both the fillers and the plain calculation in place.
class WorkedExample : public testing::Test {
 protected:
  WorkedExample() {
    setcorners({0, 0}, {0, 20}, {40, 0});
    for (int i = 0; i < 3; ++i) setup.textures[i].texels = textures[i].data();
    setup.texmax = {lasttexel, lasttexel};
  }

  void setcorners(std::array<float, 2> a, std::array<float, 2> b, std::array<float, 2> c) {
    setup.corners = {{{a[0], a[1], 1}, {b[0], b[1], 1}, {c[0], c[1], 1}}};
  }
  void setcolour(uint32_t colour) {
    for (trianglecorner& corner : setup.corners) corner.colour = colour;
  }

  picture draw(const namedfiller& which, uint32_t background = 0) {
    picture expected(size_t(width) * height, background);
    plainfill(which.name, setup, clip{}.in(expected.data()));
    ateachwidth([&] {
      picture actual(expected.size(), background);
      (fillers().*which.member)(setup, clip{}.in(actual.data()));
      EXPECT_TRUE(same(actual, expected)) << which.name;
    });
    return expected;
  }

  picture textures[3] = {picture(texturelength), picture(texturelength), picture(texturelength)};
  trianglesetup setup;
};

TEST_F(WorkedExample, Stages) {
  struct example {
    namedfiller which;
    uint32_t texel;
    uint32_t colour;
    int transparency;
    uint32_t target;
    uint32_t expected;
  };
  const example examples[] = {
      {FILLER(flattriangle), 0, 0x12345678, 0, 0, 0x12345678},
      {FILLER(gouraudtriangle), 0, 0x12345678, 0, 0, 0x12345678},
      {FILLER(gouraudtriangle_alpha), 0, 0x00FFFFFF, 255, 0x00FF8001, 0x00FE7F00},
      {FILLER(gouraudtriangle_alpha), 0, 0x00FF8001, 0, 0x00FFFFFF, 0x00FE7F00},
      {FILLER(texturedtriangle_wrap), 0xFF808080, 0xFFFFFFFF, 0, 0, 0xFE7F7F7F},
      {FILLER(texturedtriangle_wrap_key_fog), 0, 0x40FFFFFF, 0, 0x11223344, 0x11223344},
      {FILLER(texturedtriangle_wrap_key_add), 0x01000000, 0x10203040, 0, 0, 0x11203040},
      {FILLER(texturedtriangle_clamp_add), 0x80FF0010, 0x90018020, 0, 0, 0xFFFF8030},
      {FILLER(texturedtriangle_axis_sub), 0x80402010, 0x00401080, 0, 0, 0x80001000},
      // 198 + 50: the sum of 400 is not limited before the blend.
      {FILLER(texturedtriangle_wrap_alpha_add), 200, 200, 128, 100, 248},
      // (121 + 39) x 210 / 256
      {FILLER(texturedtriangle_clamp_alpha_shadow), 201, 255, 100, 100, 131},
      // The least fog takes 254 to 245 and adds 3.5% of red; the most leaves red less 1.
      {FILLER(texturedtriangle_wrap_fog), 255, 0x7F0000FF, 0, 0, 0x000700F5},
      {FILLER(texturedtriangle_wrap_fog), 255, 0x030000FF, 0, 0, 0x00C70000},
      // A whole weight takes 255 to 254 and 128 to 126, before the colour takes 1 more.
      {FILLER(tritexturetriangle_clamp), 0x80FF, 0xFFFF, 0, 0, 0x7DFD},
  };
  const uint8_t light[] = {210};
  setup.shadow = {light, 3};
  setup.fogcolour = 0x00C80000;
  for (const example& e : examples) {
    textures[0][0] = e.texel;
    setcolour(e.colour);
    setup.destweight = uint16_t(e.transparency * 256);
    setup.sourceweight = uint16_t((255 - e.transparency) * 256);
    EXPECT_EQ(draw(e.which, e.target)[0], e.expected) << e.which.name;
  }
}

TEST_F(WorkedExample, Addressing) {
  struct example {
    namedfiller which;
    float u;
    uint32_t column;
  };
  // Clear of a texel's edges, where the approximate reciprocal decides.
  const example examples[] = {
      {FILLER(texturedtriangle_wrap), -200, 127},
      {FILLER(texturedtriangle_wrap), 0x10000 + 1300, 2},
      {FILLER(texturedtriangle_clamp), -60, 0},
      {FILLER(texturedtriangle_clamp), 700, 5},
      {FILLER(texturedtriangle_clamp), 0x7F00, 127},
      {FILLER(texturedtriangle_clamp), 0x8100, 0},
      {FILLER(texturedtriangle_axis), -60, 127},
      {FILLER(texturedtriangle_axis), 0x4040, 0},
      {FILLER(texturedtriangle_remap), 0x4080, 69},
      {FILLER(texturedtriangle_remap), -128, 4},
  };
  for (uint32_t column = 0; column < texturesize; ++column) textures[0][column] = column + 1;
  setcolour(255);
  setup.textures[0].remapscale = 256;
  setup.textures[0].remapoffset = {5, 0};
  for (const example& e : examples) {
    for (trianglecorner& corner : setup.corners) corner.u = e.u;
    setup.texmin.u = e.which.has("_axis") ? -INT16_MAX : 0;
    setup.texmax.u = e.which.has("_axis") ? INT16_MAX : lasttexel;
    EXPECT_EQ(draw(e.which)[0], e.column) << e.which.name << " at " << e.u;
  }
}

TEST_F(WorkedExample, BothPixelsOfAPairBlendByTheAlphaOfTheLeft) {
  // Pixel x reads the middle of texel x, and only texels 0 and 3 have alpha.
  for (trianglecorner& corner : setup.corners) corner.u = (corner.x + 0.5F) * wrapunits;
  std::ranges::copy(picture{0xFF0000FF, 0xFF, 0xFF, 0xFF0000FF}, textures[0].begin());
  setcolour(0xFFFFFFFF);
  const picture drawn = draw(FILLER(texturedtriangle_wrap_texalpha), 0x6400);
  // 254 x 254 / 256 of blue, or 100 x 65535 / 65536 of the target's green.
  EXPECT_EQ(picture(drawn.begin(), drawn.begin() + 4), (picture{0xFC0000FC, 0xFC, 0x6300, 0x6300}));
}

TEST_F(WorkedExample, RowsRoundToEvenAndLeaveOutTheBottomAndRight) {
  setcorners({2, 0.5F}, {-1.5F, 3.5F}, {6.5F, 3.5F});
  setcolour(1);
  const picture drawn = draw(FILLER(flattriangle));
  std::string rows;
  for (int i = 0; i < 5 * 7; ++i) rows += drawn[i / 7 * width + i % 7] != 0 ? '#' : '.';
  EXPECT_EQ(rows,
            "......."
            ".##...."
            "####..."
            "#####.."
            ".......");
}

TEST_F(WorkedExample, ColourStepsByFoursAndWeightsByPairs) {
  const auto blues = [](const picture& drawn, int count) {
    picture row(drawn.begin(), drawn.begin() + count);
    for (uint32_t& pixel : row) pixel &= 255;
    return row;
  };

  // Blue rises by 100 / 7 a pixel, from one pixel left of the top corner: here the right one.
  setcorners({0, 0}, {7, 0}, {0, 20});
  setup.corners[0].colour = 20;
  setup.corners[1].colour = 120;
  EXPECT_EQ(blues(draw(FILLER(gouraudtriangle)), 7), (picture{34, 34, 34, 34, 91, 91, 120}));
  EXPECT_EQ(blues(draw(FILLER(gouraudtriangle_perpixel)), 4), (picture{34, 48, 62, 77}));

  // The first texture's weight falls from 32767 by 6552 a pair.
  setcorners({0, 0}, {5, 10}, {10, 0});
  setcolour(128);
  textures[0][0] = 201;
  EXPECT_EQ(blues(draw(FILLER(tritexturetriangle_remap)), 6), (picture{100, 100, 80, 80, 60, 60}));
}

// A piece of a larger triangle blends by that triangle's corners. When those fall in line once
// rounded, the larger triangle draws nothing, and so do its pieces.
TEST_F(WorkedExample, DrawsNoPieceOfATriangleWithoutArea) {
  setcorners({0, 0}, {5, 10}, {10, 0});
  setcolour(128);
  textures[0][0] = 201;
  const auto drawn = [&](const std::array<screenpoint, 3>& whole) {
    setup.blendcorners = whole;
    int count = 0;
    ateachwidth([&] {
      picture actual(size_t(width) * height);
      fillers().tritexturetriangle_remap(setup, clip{}.in(actual.data()));
      count = int(std::ssize(actual) - std::ranges::count(actual, 0U));
    });
    return count;
  };
  EXPECT_EQ(drawn({{{0, 0}, {5.2F, 0.3F}, {10, 0}}}), 0);
  EXPECT_GT(drawn({{{0, 0}, {5, 20}, {10, 0}}}), 40);
}

// The rounding of the gradients can carry a channel a little past its end at an edge, where it
// stays rather than wrap to the other end. Alpha, whose steps are the high word of red's, falls
// or rises by one a column wherever red falls, and also stays at its ends.
TEST_F(WorkedExample, AChannelCarriedPastItsEndStaysThere) {
  struct example {
    std::array<std::array<float, 2>, 3> corners;
    std::array<uint32_t, 3> colours;
    int x;
    int y;
    uint32_t channelmask;  // of the channels that the corners hold at one end
    uint32_t expected;
  };
  const example examples[] = {
      // Red is 0, 128 and 0: a speck of full red appeared at the top edge.
      {{{{43, 8}, {59, 10}, {-26, 4}}}, {0xFF0000FF, 0xFF808080, 0xFF00FF00}, 42, 8, 0xFF0000, 0},
      // Red falls to the right: alpha rose past 255 left of the top corner and showed 0.
      {{{{30, 2}, {10, 12}, {40, 20}}},
       {0xFFC8C8C8, 0xFFFAFAFA, 0xFF646464},
       16,
       10,
       0xFF000000,
       0xFF000000},
      // The same at alpha 0, which fell below 0 right of it and showed 255.
      {{{{30, 2}, {10, 12}, {40, 20}}},
       {0x00C8C8C8, 0x00FAFAFA, 0x00646464},
       33,
       10,
       0xFF000000,
       0},
      // A far triangle whose steps drift by more than a channel across it, though not across the
      // pixels that the target shows: blue fell below 0 over all of them and showed 255.
      {{{{1120.75F, 7099.25F}, {-1547.5F, -14270.25F}, {-15825.25F, -669.25F}}},
       {0xFFFF8001, 0x02FF5002, 0xFFFF02FF},
       30,
       10,
       0xFF,
       0}};
  for (const example& e : examples) {
    setcorners(e.corners[0], e.corners[1], e.corners[2]);
    for (int i = 0; i < 3; ++i) setup.corners[i].colour = e.colours[i];
    for (const namedfiller& which : {FILLER(gouraudtriangle), FILLER(gouraudtriangle_perpixel)}) {
      const picture drawn = draw(which);
      EXPECT_EQ(drawn[e.y * width + e.x] & e.channelmask, e.expected) << which.name;
    }
  }
}

TEST(Fillers, KeepTheShapeOfATriangleWithFarCorners) {
  trianglesetup setup;
  setup.corners = {
      {{.x = -1e6F, .y = -1e6F, .colour = 1}, {.x = 1e6F, .y = 1e6F}, {.x = -1e6F, .y = 1e6F}}};
  picture expected(size_t(width) * height);
  for (int y = 0; y < height; ++y) std::fill_n(&expected[size_t(y) * width], y, 1);
  ateachwidth([&] {
    picture actual(expected.size());
    fillers().flattriangle(setup, clip{}.in(actual.data()));
    EXPECT_TRUE(same(actual, expected));
  });
}

TEST(ShadowPatch, CoarsensOnlyWhenItsCellsAreTooFew) {
  const std::vector<uint8_t> cells(15 * 256 + 16);
  EXPECT_EQ(shadowpatch(cells, 3).shadowshift(), 3U);
  EXPECT_EQ(shadowpatch(std::span(cells).subspan(1), 3).shadowshift(), 4U);
  EXPECT_EQ(shadowpatch(cells, 255).shadowshift(), 7U);
  EXPECT_EQ(shadowpatch(std::span(cells).first(0), 3).shadowtexels(), nullptr);
}

}  // namespace
}  // namespace tempera
