/*
 * Tests how one ground tile, or a row of the flat map, turns into triangles, corner colours and
 * pixels. Tests build a tile on a shared stage, adjust its context or camera, then draw and check
 * the triangle count, the pixels or the colours the painter was handed. Context and camera changes
 * stay in force for the rest of a test, so the order of changes and draws matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rendercontext/hsltorgb.h"
#include "support/groundstage.h"
#include "support/widths.h"
#include "util/colour.h"

namespace tempera {
namespace {

constexpr uint32_t fogblue = 0x0404F0;

struct TileDraw : testing::Test, groundstage {
  TileDraw() { context.fogcolour = fogblue; }

  // One triangle whose corners lie this much deeper than the flat ground.
  static tilearrays triangle(ints depths, ints texture = {-1}) {
    return {.x = {0, 128, 128}, .z = {0, 0, 128}, .y = depths, .texture = texture};
  }

  // Reads what the painter's setup still holds, so it has meaning only after a draw.
  uint32_t handed(int corner) const { return painter.setup.corners[corner].colour; }
};

struct GroundMap : TileDraw {
  // The count is cleared first, so the result belongs to this call alone. A row is one x of the
  // window, and visible holds one flag for each z, counted from the window's start.
  uint32_t drawrow(const mapview& view, int row, const std::vector<uint8_t>& visible) {
    trianglecount = 0;
    terrain->drawmap(painter, view, row, visible);
    return trianglecount;
  }
};

TEST_F(TileDraw, DropsWhatCannotBeSeenBeforeAskingForTextures) {
  build({.x = {0, 128, 128}, .z = {0, 128, 0}, .texture = {1}});
  build({.texture = {1}}, {3, 1});
  build({.colour = {-1}}, {1, 2});
  // Any request for a texture now throws, so a tile dropped too late fails the test even if it
  // draws nothing.
  host.ontexture = [](uint16_t) -> bool { throw RuntimeException({"asked"}); };
  // In turn: a tile wound the other way, one outside the view, one with colour -1, one never
  // built, and two points off the 4 by 4 ground.
  for (const groundpoint at : {middle, {3, 1}, {1, 2}, {0, 0}, {-1, 1}, {1, 4}}) {
    EXPECT_EQ(draw(at), 0U);
  }
  // One corner stands 462 above the rest. A near distance greater by 1 is enough to drop the whole
  // tile, not just the triangle that has the corner.
  build({.y = {0, 0, 0, 0, 0, -462}});
  EXPECT_EQ(draw(), 2U);
  context.near += 1;
  EXPECT_EQ(draw(), 0U);
}

TEST_F(TileDraw, EachKindShowsItsTextures) {
  const int lit = blueof(build({.texture = {1}}).triangles[0].corners[0].colour);
  const struct {
    ints texture, scale;
    int atfirst, atlast;
  } cases[] = {{{200}, {}, 200, 200},
               {{100}, {256}, 100, 100},
               {{200, 200, 40}, {}, 200, 40},
               {{40, 40, 200}, {64}, 40, 200},
               {{200, 200, notfound}, {}, 256, 256}};
  // The first pixel lies by the tile's origin and the second by the opposite corner, so a blend
  // shows its first texture at one and its third at the other. If one of the three is not found,
  // the whole tile falls back to its plain colour, a factor of 256 / 256.
  for (const auto& each : cases) {
    build({.texture = each.texture, .scale = each.scale});
    EXPECT_EQ(draw(), 2U);
    EXPECT_NEAR(blueof(at(4, 127)), lit * each.atfirst >> 8, 4) << &each - cases;
    EXPECT_NEAR(blueof(at(127, 2)), lit * each.atlast >> 8, 4) << &each - cases;
  }
}

TEST_F(TileDraw, RemappedTexturesRunOnAcrossTiles) {
  std::vector<uint32_t> ramp(size_t(texturesize) * texturesize);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = argb(0, 0, i / texturesize * 2, i % texturesize * 2);
  host.ontexture = [&](uint16_t id) {
    context.textures()->store(id, {}, ramp);
    return true;
  };
  context.lightambient = 4;  // the brightest colour, 252
  camera.translation.x -= 128;
  for (const ints& texture : {ints{1}, ints{1, 1, 2}}) {
    build({.texture = texture, .scale = {512}}, {2, 1});
    draw({2, 1});
    // Blue grows with the texture's column and green with its row. At scale 512 a tile spans 32
    // texels, so tile x = 2 starts at column 64 and its middle is 16 further; z = 1 starts at row
    // 32. Coordinates that began again on each tile would give column 16.
    EXPECT_NEAR(blueof(at(64, 127)), 2 * (64 + 16) * 252 / 256, 5);
    EXPECT_NEAR(greenof(at(64, 127)), 2 * 32 * 252 / 256, 5);
  }
}

TEST_F(TileDraw, WaterIsTranslucentOnAGroundThatAsksForIt) {
  descriptions = [](uint16_t) {
    textureinfo info{};
    info.kind = 8;
    return info;
  };
  for (const uint32_t flags : {0U, GROUND_FLAGKIND}) {
    create(flags);
    build({.texture = {0}});
    std::ranges::fill(pixels, 0x0000FF);
    draw();
    // Texture 0 is black, so blue that remains comes from the background: none under an opaque
    // tile, 99 of 255 under a translucent one.
    EXPECT_EQ(at(60, 60) & rgbmask, flags == 0 ? 0U : 99U);
  }
}

TEST_F(TileDraw, DepthFogGoesByEachCorner) {
  context.far = altitude + 255;
  const uint32_t clear = build(triangle({0})).triangles[0].corners[0].colour;
  draw();
  EXPECT_EQ(handed(0), clear);

  build(triangle({0, 155, 1000}));
  draw();
  // The factor is what is left up to the far distance, 255 - 0 and 255 - 155, and never falls
  // below 16. Without a texture it mixes fog into the colour; with one, half of it goes into the
  // alpha instead.
  const int factors[] = {255, 100, 16};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(blueof(handed(i)),
              (0xF0 * (255 - factors[i]) >> 8) + (blueof(clear) * factors[i] >> 8));
  }

  build(triangle({0, 155, 1000}, {1}));
  draw();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(alphaof(handed(i)), factors[i] / 2);

  // 255 - 239 = 16 is the lowest factor, at which even a textured triangle is painted in pure fog
  // colour.
  build(triangle({239}, {1}));
  EXPECT_EQ(draw(), 1U);
  EXPECT_EQ(at(80, 80), fogblue);
  context.fogrange = 0;
  draw();
  EXPECT_EQ(at(80, 80) & rgbmask, 0U);
}

TEST_F(TileDraw, HeightFogUsesTheBakedFactorsAndLiftsFarVertices) {
  context.enterheightfog(0, fogblue);
  build({.texture = {1}});  // built without a fog range
  draw();
  EXPECT_EQ(at(60, 60), context.fogcolour);

  build({.fogdepth = {51}, .texture = {0}, .fogdepthrange = 102});
  draw();
  EXPECT_EQ(alphaof(handed(0)), 72);
  // The texture is black, so all blue is fog: 240 x 56 / 128 = 105.
  EXPECT_NEAR(blueof(at(60, 60)), 0xF0 * (128 - 72) / 128, 8);

  // The origin is 64 below the middle of the screen until the fog lifts it.
  for (const auto& [far, lift] : {std::pair{767, 0}, {667, 20}, {467, 51}}) {
    // Each step nearer lifts more: taking 100 off 767 gives 51 x 100 / 255 = 20, and the lift
    // stops at the full fog depth of 51.
    context.far = float(far);
    EXPECT_EQ(draw(), 2U);
    EXPECT_EQ(painter.setup.corners[0].y, 128 - lift) << far;
  }
  context.far = altitude - 256;
  EXPECT_EQ(draw(), 0U);
}

TEST_F(TileDraw, HillsOfEveryKindHaveNoCracks) {
  create(GROUND_SHADOWS, [](int x, int z) { return (x * 37 + z * z * 53) % 90; });
  const ints textures[] = {{-1}, {200}, {200, 150, 100}};
  for (int i = 0; i < size * size; ++i) {
    build({.texture = textures[i % 3], .scale = {i % 2 == 0 ? 128 : 300}}, {i % size, i / size});
  }
  const ints cover(25, 3);
  terrain->addlight({1, {256, -100, 256}, 320, 0xFFFFFF, cover});
  // Puts the pivot at the middle of the ground, so that the turned ground still covers the whole
  // picture and a pixel left at 0 can only be a gap.
  camera.translate({-64, 64, -altitude});
  camera.rotatez(1234);
  camera.rotatex(-900);
  camera.translate({0, 0, 1200});
  for (int i = 0; i < size * size; ++i) draw({i % size, i / size});
  EXPECT_EQ(std::ranges::count(pixels, 0U), 0);
}

TEST_F(TileDraw, SurvivesExtremeGeometry) {
  const ints extremes{INT32_MIN, -1, 0, 77, 128, 1 << 24, INT32_MAX};
  // The fixed seed makes every run use the same shapes, so a failure can be repeated.
  std::minstd_rand random(1);
  const auto any = [&] { return extremes[random() % extremes.size()]; };
  const auto three = [&] { return ints{any(), any(), any()}; };
  for (int i = 0; i < 300; ++i) {
    create(
        GROUND_SHADOWS, [&](int, int) { return i % 2 == 0 ? 0 : any(); }, i % 3 == 0 ? any() : 128);
    terrain->raiseshade(middle, any());
    build({three(), three(), three(), three(), three(), three(), three(), three(), 0,
           uint32_t(any()), true});
    const ints cover(25, 2 + i % 4);
    terrain->addlight({1,
                       {128, -100, 128},
                       terrain->heights().tilesize() / 2 + (i % 3 == 0 ? 1 : 200),
                       0xFFFFFF,
                       cover});
    const std::vector<float> intensity{float(any())};
    terrain->setlightintensities(intensity);
    context.heightfog = i % 5 == 0;
    // The tile has a single triangle, which a light can cut into three pieces at most.
    EXPECT_LE(draw(), 3U);
    shadowslot slot;
    terrain->getfootprint(middle, slot);
    const std::vector<uint8_t> visible(4, 1);
    terrain->drawmap(painter, {any(), any(), any(), {1, 0}, {2, any()}}, 0, visible);
  }
}

TEST_F(GroundMap, PlacesTilesByWholeStepsFromAnExactBottom) {
  for (int z = 0; z < size; ++z) build({}, {2, z});

  // 10.5 pixels to a tile: the bottom is at 7 + 50, and the window starts off the ground.
  EXPECT_EQ(drawrow({5, 7, 0xA80, {1, -1}, {3, 4}}, 1, {1, 1, 0, 1}), 4U);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const bool inside = x >= 15 && x < 25 && ((y >= 37 && y < 47) || (y >= 17 && y < 27));
      ASSERT_EQ(at(x, y) != 0, inside) << x << ", " << y;
    }
  }
}

TEST_F(GroundMap, StartsAtTheTopLeftItIsGivenAtEveryScale) {
  for (int x = 0; x < size; ++x) {
    for (int z = 0; z < size; ++z) build({}, {x, z});
  }
  const struct {
    int32_t scale;
    int step;  // whole pixels to a tile
  } cases[] = {{0x180, 1}, {0x200, 2}, {0x380, 3}, {0xA80, 10}};
  ateachwidth([&] {
    for (const auto& each : cases) {
      std::ranges::fill(pixels, 0);
      for (int row = 0; row < size; ++row) {
        EXPECT_EQ(drawrow({20, 20, each.scale, {0, 0}, {size, size}}, row, {1, 1, 1, 1}), 8U);
      }
      const int end = 20 + size * each.step;
      int wrong = 0;
      for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
          const bool inside = x >= 20 && x < end && y >= 20 && y < end;
          wrong += (at(x, y) != 0) != inside;
        }
      }
      EXPECT_EQ(wrong, 0) << each.scale;
    }
  });
}

TEST_F(GroundMap, TakesTheTextureAverageThenTheMapColourThenTheColour) {
  descriptions = [](uint16_t id) {
    textureinfo info{};
    info.texelalpha = id == 2;
    info.averagecolour = 0x75432;
    return info;
  };
  const auto shown = [&](const tilearrays& arrays) {
    build(arrays);
    // A 0 stands for nothing drawn as well as for black.
    return drawrow({0, 0, 2560, middle, {2, 2}}, 0, {1}) == 0 ? 0 : handed(0) & rgbmask;
  };
  const uint32_t plain = shown({.colour = {0x1234}, .texture = {2}});
  EXPECT_EQ(plain, terrain->findtile(middle)->triangles[0].corners[0].colour & rgbmask);
  // The low 16 bits of the average 0x75432 pick the colour. The next two lines lose the average,
  // to texelalpha and to a missing texture, and get the map colour.
  EXPECT_EQ(shown({.secondcolour = {0x1234}, .texture = {1}}), hsltorgb[0x5432]);
  EXPECT_EQ(shown({.secondcolour = {0x1234}, .texture = {2}}), plain);
  EXPECT_EQ(shown({.secondcolour = {0x1234}, .texture = {notfound}}), plain);
  // For a triangle of colour -1 the map colour is taken even though the texture has an average.
  EXPECT_EQ(shown({.colour = {-1}, .secondcolour = {0x1234}, .texture = {1}}), plain);
  EXPECT_EQ(shown({.colour = {-1}}), 0U);
}

TEST_F(GroundMap, IgnoresASplit) {
  build({.colour = {1, 1, 1, -1, -1, -1}});
  const ints cover(16, 3);
  terrain->addlight({1, {128, -100, 128}, 264, 0, cover});
  EXPECT_EQ(draw(), 2U);  // the halves of the visible triangle
  std::ranges::fill(pixels, 0);
  EXPECT_EQ(drawrow({0, 0, 2560, middle, {2, 2}}, 0, {1}), 2U);
  // The count of 2 would also fit the two halves, so the pixels decide: 2560 / 256 = 10 a side,
  // 100 in all.
  EXPECT_EQ(std::ranges::count(pixels, 0U), 128 * 128 - 100);
}

}  // namespace
}  // namespace tempera
