#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "support/groundstage.h"
#include "support/widths.h"
#include "util/colour.h"

namespace tempera {
namespace {

struct GroundLights : testing::Test, groundstage {
  // 100 above the origin of the middle tile, reaching 200: tiles -1 to 2 along both axes.
  void add(int32_t id, int32_t cover = 1, uint32_t colour = 0xFFFFFF) {
    const ints covers(16, cover);
    terrain->addlight({id, {128, -100, 128}, 264, colour, covers});
  }

  void setintensities(const std::vector<float>& values) { terrain->setlightintensities(values); }

  ints idson(const tile& lit) {
    ints ids;
    for (const tilelight& share : lit.lights.span()) ids.push_back(share.light->id);
    return ids;
  }
};

struct TileSplit : GroundLights {
  // Draws a tile, then cuts it along x + z = 128 by a light of colour 0, draws it again and takes
  // the light away. Gives the largest difference of a red, green or blue between the two
  // pictures, and the pixels drawn.
  std::pair<int, int> cutbyadarklight(const tilearrays& arrays) {
    build(arrays);
    std::ranges::fill(pixels, 0);
    EXPECT_EQ(draw(), 2U);
    const std::vector<uint32_t> whole = pixels;
    add(1, 3, 0);
    std::ranges::fill(pixels, 0);
    EXPECT_EQ(draw(), 4U);
    terrain->removelight(1);
    int most = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      for (const int shift : {0, 8, 16}) {
        const auto channel = [&](uint32_t colour) { return int(colour >> shift & 0xFF); };
        most = std::max(most, std::abs(channel(whole[i]) - channel(pixels[i])));
      }
    }
    return {most, int(pixels.size() - std::ranges::count(whole, 0U))};
  }
};

// Each visible triangle as the x and z of its corners within the middle tile, then its side.
std::vector<ints> outline(const tile& split) {
  std::vector<ints> triangles;
  for (const tiletriangle& triangle : split.visibletriangles()) {
    ints& numbers = triangles.emplace_back();
    for (const tilecorner& corner : triangle.corners) {
      const vector4& vertex = split.vertices[corner.vertex];
      numbers.insert(numbers.end(), {int32_t(vertex.x) - 128, int32_t(vertex.z) - 128});
    }
    numbers.push_back(int32_t(triangle.side));
  }
  return triangles;
}

// A light added after the release is weighed as one added before it, by the slopes of the normal
// grid. At 128 aside on level ground: 2 x 100 / 162.43 x (1 - 26384 / 40000) x 256, and the far
// corner is out of reach. Normals that lean 80 / 256 towards +x turn the corner at +x (61) and the
// one at +z (102) away from the light.
TEST_F(GroundLights, WeighCornersByDistanceAndSlopeEvenAfterTheRelease) {
  const struct {
    heightrule normals;
    std::array<int16_t, 4> weights;
  } cases[] = {
      {level, {256, 107, 0, 107}},
      {[](int x, int) { return 40 * x; }, {256, 61, 0, 102}},
  };
  for (const auto& each : cases) {
    const ints heights = gridof(size, level);
    const ints normals = gridof(size, each.normals);
    terrain =
        std::make_unique<ground>(context, pool, groundshape{size, size, heights, normals, 128, 0});
    const tile& lit = build();
    add(1);
    terrain->releaselighting();
    add(2);

    ASSERT_EQ(idson(lit), (ints{1, 2}));
    for (const tilelight& share : lit.lights.span()) EXPECT_EQ(share.weights, each.weights);
  }
}

TEST_F(GroundLights, ReadTheCoverInRowsThatStartOffTheGround) {
  for (const groundpoint at : {groundpoint{1, 0}, {0, 1}, {2, 2}}) build({}, at);
  ints cover(16);
  cover[1 * 4 + 2] = cover[3 * 4 + 3] = 1;
  terrain->addlight({1, {128, -100, 128}, 264, 0, cover});
  EXPECT_FALSE(terrain->findtile({1, 0})->lights.empty());
  EXPECT_TRUE(terrain->findtile({0, 1})->lights.empty());
  EXPECT_TRUE(terrain->findtile({2, 2})->lights.empty());  // covered, but every weight is 0
}

TEST_F(GroundLights, FourToATileAndRemovedNewestFirst) {
  const tile& lit = build();
  for (const int32_t id : {1, 2, 1, 3, 4}) add(id);
  EXPECT_EQ(idson(lit), (ints{1, 2, 1, 3}));
  terrain->removelight(1);
  terrain->removelight(77);
  EXPECT_EQ(idson(lit), (ints{1, 2, 3}));
  setintensities({1.5, 0.5, NAN, 1});
  EXPECT_EQ(lit.lights.span()[0].light->intensity, 256);
  EXPECT_EQ(lit.lights.span()[1].light->intensity, 128);
  EXPECT_EQ(lit.lights.span()[2].light->intensity, 0);
  EXPECT_THROW(setintensities({1, 1, 1}), IllegalArgumentException);
}

TEST_F(GroundLights, SlotsRunOutAndKeepTheirIntensity) {
  for (int id = 0; id < 255; ++id) add(id);
  const tile& lit = build();
  terrain->addlight({1000, {128, -100, 128}, 264, 0, {}});  // the cover is not even read
  setintensities(std::vector<float>(255, 0.25));
  terrain->removelight(9);
  add(1001);
  ASSERT_EQ(idson(lit), ints{1001});
  EXPECT_EQ(lit.lights.span()[0].light->intensity, 64);
}

TEST_F(GroundLights, AddToTheUnlitColourOnTheCoveredSide) {
  const tilearrays below{.x = {0, 128, 64}, .z = {0, 0, 32}, .colour = {60}};
  const uint32_t unlit = build(below).triangles[0].corners[0].colour & rgbmask;
  add(1, 2, 0xFF8000);
  add(2, 4, 0x0000FF);
  add(3, 1, 0x400000);
  setintensities({1, 1, 0.5});
  draw();

  // Inside, the weight is a quarter of the way from (256 + 107) / 2 to 107 / 2.
  const int weights[] = {256, 107, 149};
  for (int i = 0; i < 3; ++i) {
    const int red =
        (redof(unlit) * weights[i] * 255 >> 16) + (redof(unlit) * (weights[i] / 2) * 64 >> 16);
    const int green = greenof(unlit) * weights[i] * 128 >> 16;
    EXPECT_EQ(painter.setup.corners[i].colour, unlit + argb(0, red, green, 0)) << i;
  }
}

TEST_F(TileSplit, CutsWhatCrossesTheDiagonal) {
  const struct {
    int32_t cover;
    ints x, z;
    std::vector<ints> pieces;
  } cases[] = {
      {2, {0, 128, 128}, {0, 0, 128}, {{0, 0, 128, 0, 128, 128, 2}}},
      {5, {0, 128, 128}, {0, 0, 128}, {{128, 0, 128, 128, 64, 64, 5}, {64, 64, 0, 0, 128, 0, 3}}},
      {4, {0, 128, 0}, {0, 0, 128}, {{0, 0, 128, 0, 64, 64, 2}, {64, 64, 0, 128, 0, 0, 4}}},
  };
  for (const auto& each : cases) {
    const tile& split = build({.x = each.x, .z = each.z});
    add(1, each.cover);
    EXPECT_EQ(outline(split), each.pieces) << each.cover;
  }

  // Whichever corner is alone on its side, the pieces are the same.
  for (int first = 0; first < 3; ++first) {
    tilearrays arrays{.x = {32, 96, 0}, .z = {0, 0, 32}, .texture = {1, 2, 3}};
    for (ints* values : {&arrays.x, &arrays.z, &arrays.texture}) {
      std::rotate(values->begin(), values->begin() + first, values->end());
    }
    const tile& split = build(arrays);
    add(1, 2);
    EXPECT_EQ(outline(split), (std::vector<ints>{{32, 0, 96, 0, 24, 24, 2},
                                                 {24, 24, 0, 32, 16, 16, 4},
                                                 {16, 16, 32, 0, 24, 24, 2}}));
    // Each piece blends the three textures as the whole did, by the whole's corners.
    for (int i = 0; i < 3; ++i) {
      const tiletriangle& piece = split.triangles[i];
      for (int k = 0; k < 3; ++k) EXPECT_EQ(piece.textures[k].id, arrays.texture[k]);
      EXPECT_EQ(piece.blendvertices, (std::array<uint8_t, 3>{4, 5, 6}));
    }
  }
}

// The largest difference of a red, green or blue between two pictures, and the pixels drawn.
// A light of colour 0 that cuts a tile changes nothing but rounding.
TEST_F(TileSplit, CarriesABlendOfThreeTexturesAcrossTheCut) {
  host.ontexture = [this](uint16_t id) {
    const uint32_t colour = id == 1 ? 0xFF0000 : (id == 2 ? 0x00FF00 : 0x0000FF);
    const std::vector<uint32_t> image(size_t(texturesize) * texturesize, colour);
    context.textures()->store(id, descriptions(id), image);
    return true;
  };
  const struct {
    int turn;  // about x, toward the far edge of the tile
    ints scale;
  } cases[] = {{0, {}}, {0, {64}}, {1500, {}}, {1500, {64, 256, 64, 64, 64, 256}}};
  ateachwidth([&] {
    for (const auto& each : cases) {
      const matrix straight = camera;
      camera.translate({0, 0, -altitude});
      camera.rotatex(each.turn);
      camera.translate({0, 0, altitude});
      const auto [most, drawn] =
          cutbyadarklight({.texture = {1, 2, 3, 1, 3, 2}, .scale = each.scale});
      // Pairs of pixels share their weights, and a piece's rows start their pairs at its own
      // left edge: a few levels of a steep blend differ there.
      EXPECT_LE(most, 4) << &each - cases;
      EXPECT_GT(drawn, 8000) << &each - cases;
      static_cast<matrix&>(camera) = straight;
    }
  });
}

// In height fog the alpha byte of a corner's colour is its fog factor, and a cut point's is
// shared out as its colour is.
TEST_F(TileSplit, CarriesHeightFogAcrossTheCut) {
  context.enterheightfog(0, 0xFB03FB);
  const struct {
    ints fogdepth, texture;
  } cases[] = {{{20}, {100}}, {{20, 60, 100, 20, 100, 0}, {100}}, {{20, 60, 100}, {-1}}};
  ateachwidth([&] {
    for (const auto& each : cases) {
      const auto [most, drawn] = cutbyadarklight(
          {.fogdepth = each.fogdepth, .texture = each.texture, .fogdepthrange = 255});
      EXPECT_LE(most, 2) << &each - cases;
      EXPECT_EQ(drawn, 128 * 128) << &each - cases;
    }
  });
}

TEST_F(TileSplit, NewPointsAreSharedInterpolatedAndOnTheCutEdge) {
  create(0, [](int x, int) { return 10 * x; });
  const tile& split = build({.y = {-40},
                             .fogdepth = {10, 0, 31},
                             .colour = {20, 0, 120},
                             .texture = {1},
                             .fogdepthrange = 255});
  const auto [from, unused, to] = split.triangles[0].corners;
  build({.colour = {-1}}, {0, 0});
  add(1, 3);

  ASSERT_EQ(split.vertices.count(), 5);
  EXPECT_EQ(split.vertices[0].w, 10);
  // Halfway between the cut edge's ends, 10 - 40 and 20 - 40, where the ground itself is at 15.
  EXPECT_EQ(split.vertices[2].y, -20);
  EXPECT_EQ(split.vertices[4].xyz(), (vector3{192, -25, 192}));
  const tilecorner cut = split.triangles[0].corners[2];  // from the third corner to the first
  const auto halfway = [](int p, int q) { return p + (q - p) / 2; };
  EXPECT_EQ(cut.colour, withalpha(maprgb(halfway, to.colour, from.colour),
                                  halfway(alphaof(to.colour), alphaof(from.colour))));
  EXPECT_EQ(cut.u, 8128);
  EXPECT_EQ(cut.v, 8128);
  EXPECT_EQ(split.vertices[4].w, 5);  // the last corners given on the diagonal have 10 and 0
  EXPECT_FALSE(terrain->findtile({0, 0})->issplit());
}

TEST_F(TileSplit, KeepsTheShapeOfARaisedTile) {
  // On level ground: halfway along the cut edge, and then three quarters of the way.
  const struct {
    int32_t cover;
    tilearrays arrays;
    vector3 cut;
  } cases[] = {
      {3, {.y = {-40}}, {192, -40, 192}},
      {2, {.x = {0, 96, 0}, .z = {0, 0, 32}, .y = {-40, -40, -80}}, {152, -70, 152}},
  };
  for (const auto& each : cases) {
    const tile& split = build(each.arrays);
    const int before = split.vertices.count();
    add(1, each.cover);
    ASSERT_EQ(split.vertices.count(), before + 1) << each.cover;
    EXPECT_EQ(split.vertices[before].xyz(), each.cut) << each.cover;
  }
}

TEST_F(TileSplit, HappensOnceAndOnlyForAFirstLight) {
  const tile& split = build();
  add(1);
  add(2, 3);
  EXPECT_FALSE(split.issplit());
  terrain->removelight(1);
  terrain->removelight(2);
  add(3, 2);
  terrain->removelight(3);
  add(4, 3);  // sides are renewed, but nothing is cut again
  EXPECT_EQ(outline(split),
            (std::vector<ints>{{0, 0, 128, 0, 128, 128, 1}, {0, 0, 128, 128, 0, 128, 1}}));
}

TEST_F(TileSplit, LeavesATileThatWouldGetTooManyVertices) {
  tilearrays slivers{.x = {}, .z = {}};
  for (int i = 1; i <= 60; ++i) {
    slivers.x.insert(slivers.x.end(), {0, 128, 127});
    slivers.z.insert(slivers.z.end(), {2 * i, 2 * i, 2 * i + 1});
  }
  const tile& whole = build(slivers);
  add(1, 2);
  EXPECT_FALSE(whole.issplit());
  EXPECT_EQ(whole.vertices.count(), 184);
  EXPECT_EQ(idson(whole), ints{1});
}

}  // namespace
}  // namespace tempera
