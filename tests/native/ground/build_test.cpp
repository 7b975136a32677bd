/*
 * Checks the heights and normals of a ground, and how build turns the arrays of a tile into
 * vertices, triangles, colours and flags. A test shapes its ground with create, often from a
 * function of vertex coordinates, and sets light, shade or texture descriptions before the build
 * that uses them. Expected colours repeat the integer steps of the code under test, so the order
 * of shifts and divisions in them matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "rendercontext/hsltorgb.h"
#include "support/groundstage.h"
#include "util/colour.h"

namespace tempera {
namespace {

// TileBuild is another name for the same fixture, so its tests are reported as a suite of their
// own.
struct Ground : testing::Test, groundstage {};
using TileBuild = Ground;

// A colour under white ambient light of strength 1.
uint32_t ambientlit(uint32_t rgb) {
  // Full strength multiplies by 255 / 256, so even white loses a little: 255 becomes 254.
  return maprgb([](int channel) { return clampchannel(channel * 255 >> 8); }, rgb);
}

TEST_F(Ground, RoundsTheTileSizeDown) {
  for (const auto& [given, kept] :
       {std::pair{-5, 1}, {0, 1}, {1, 1}, {3, 2}, {100, 64}, {128, 128}}) {
    create(0, level, given);
    EXPECT_EQ(terrain->heights().tilesize(), kept) << given;
  }
}

TEST_F(Ground, InterpolatesHeightsAndGivesZeroOffTheEdge) {
  create(0, [](int x, int z) { return 7 + 128 * x - 50 * x * z; });
  EXPECT_EQ(terrain->heightat(128, 256), 35);
  // A quarter of the way along x gives 104 from 85 and 163, and 42 from 35 and 63. Halfway between
  // these along z is 73.
  EXPECT_EQ(terrain->heightat(160, 192), 73);  // between 104 and 42
  EXPECT_EQ(terrain->heightat(511, 0), 518);
  EXPECT_EQ(terrain->heightat(511, 511), -280);  // between -81 and -281, each rounded down
  // The ground is 4 tiles of 128 units wide, so 511 is the last coordinate on it and 512 is
  // already off.
  for (const auto& [x, z] :
       {std::pair{512, 0}, {0, 512}, {-1, 0}, {0, -1}, {INT32_MIN, INT32_MAX}}) {
    EXPECT_EQ(terrain->heightat(x, z), 0);
  }
}

TEST_F(Ground, HasNormalsInsideTheBorderOnly) {
  create(0, [](int x, int z) { return 96 * x - 120 * z; });
  const vector3 normal = terrain->heights().normal({1, 3});
  // The height differs by 192 between the two neighbours along x and by -240 along z, over a
  // distance of 256. A border vertex lacks one of these neighbours.
  const float length = 400;  // of (192, -256, -240)
  EXPECT_FLOAT_EQ(normal.x, 192 / length);
  EXPECT_FLOAT_EQ(normal.y, -256 / length);
  EXPECT_FLOAT_EQ(normal.z, -240 / length);
  for (const groundpoint border : {groundpoint{0, 1}, {4, 1}, {1, 0}, {1, 4}}) {
    EXPECT_EQ(terrain->heights().normal(border), vector3{});
  }
}

TEST_F(TileBuild, MergesVerticesLastWinsOnCornersAndFirstElsewhere) {
  // The middle tile starts at (128, 128), so its corner (128, 0) stands at x 256 on a height of
  // 256.
  create(0, [](int x, int) { return 128 * x; });
  const tile& built = build({.x = {0, 128, 64, 128, 128, 64},
                             .z = {0, 0, 64, 0, 128, 64},
                             .y = {0, 1, 2, 3, 4, 5},
                             .fogdepth = {0, 10, 20, 30, 40, 50},
                             .fogdepthrange = 100});
  ASSERT_EQ(built.vertices.count(), 5);
  // The corner (128, 0) is given twice, with y 1 and then 3, and the later one counts: 256 + 3.
  // Its fog depth follows suit.
  EXPECT_EQ(built.vertices[1].xyz(), (vector3{256, 259, 128}));
  EXPECT_EQ(built.vertices[1].w, 30);
  // No triangle uses this corner of the tile, so its y stays 0 although the ground there is 128
  // high.
  EXPECT_EQ(built.vertices[3].xyz(), (vector3{128, 0, 256}));  // unused
  // The point (64, 64) is also given twice, but here the first y and fog depth count: 192 + 2 and
  // 20.
  EXPECT_EQ(built.vertices[4].xyz(), (vector3{192, 194, 192}));
  EXPECT_EQ(built.vertices[4].w, 20);
  EXPECT_EQ(built.triangles[1].corners[2].vertex, 4);
  EXPECT_EQ(built.triangles[1].corners[2].u, 64 * 127);
  EXPECT_EQ(built.triangles[1].corners[1].v, 16256);
}

TEST_F(TileBuild, StandsTheFarTilesOnTheGridsLastVertices) {
  create(0, [](int x, int z) { return -200 - 10 * x - 4 * z; });
  const struct {
    groundpoint at;
    int32_t x, z;  // within the tile
    float y;
  } cases[] = {{{3, 1}, 128, 0, -244},    // vertex (4, 1)
               {{3, 1}, 128, 64, -246},   // halfway to vertex (4, 2)
               {{1, 3}, 64, 128, -231},   // halfway from (1, 4) to (2, 4)
               {{3, 3}, 128, 128, -256},  // the grid's last vertex
               {{3, 3}, 64, 64, -249},   {{2, 2}, 128, 128, -242}};
  for (const auto& each : cases) {
    const tile& built = build({.x = {0, each.x, 0}, .z = {0, each.z, 128}}, each.at);
    // Looked up by position, because the corners of the tile come before other points in the
    // vertices.
    const auto found = std::ranges::find_if(built.vertices.span(), [&](const vector4& vertex) {
      return vertex.x == float(each.at.x * 128 + each.x) &&
             vertex.z == float(each.at.z * 128 + each.z);
    });
    ASSERT_NE(found, built.vertices.span().end()) << &each - cases;
    EXPECT_EQ(found->y, each.y) << &each - cases;
  }
  // This is the very point of the second case, where build gives -246.
  EXPECT_EQ(terrain->heightat(512, 192), 0);  // the query keeps its 0 off the ground
}

TEST_F(TileBuild, DecidesTheKindFromTexturesAndScales) {
  descriptions = [](uint16_t id) {
    textureinfo info{};
    info.texelalpha = id == 7;
    return info;
  };
  // One texture and one scale for the whole triangle give clamp or remap, a mixture gives the tri
  // kinds. A scale of 128, the size of a tile, counts as no scaling, and a single -1 leaves the
  // triangle untextured. Texture 7, with its texelalpha, does so only under GROUND_PLAIN.
  const struct {
    ints texture, scale;
    trianglekind kind;
    uint32_t flags = 0;
  } cases[] = {{{5}, {}, trianglekind::clamp},
               {{5}, {128}, trianglekind::clamp},
               {{5, 6, 5}, {}, trianglekind::triclamp},
               {{5}, {256}, trianglekind::remap},
               {{5}, {0}, trianglekind::remap},
               {{5}, {128, 256, 128}, trianglekind::triremap},
               {{5, 5, 6}, {256}, trianglekind::triremap},
               {{5, -1, 5}, {}, trianglekind::untextured},
               {{5, 5, 7}, {}, trianglekind::triclamp},
               {{5, 5, 7}, {}, trianglekind::untextured, GROUND_PLAIN},
               {{notfound}, {}, trianglekind::clamp, GROUND_PLAIN | GROUND_FLAGKIND}};
  for (const auto& each : cases) {
    create(each.flags);
    const tile& built = build({.texture = each.texture, .scale = each.scale});
    EXPECT_EQ(built.triangles[0].kind, each.kind) << &each - cases;
    EXPECT_EQ(built.flags, 0);
  }
}

TEST_F(TileBuild, OrdersTrianglesByKindAndOtherwiseAsGiven) {
  const tile& built = build({.x = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                             .colour = {-1, -1, -1, 1, 1, 1, -1, -1, 1, 1, 1, 1},
                             .texture = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 5, 6}});
  ints order;
  for (const tiletriangle& each : built.triangles.span()) order.push_back(each.textures[0].id);
  // The triangle of mixed textures comes first, then 2 and 3 in the order given. Triangle 1 has
  // the colour -1 at all its corners and goes last, outside visiblecount; triangle 3 has it at
  // only two and stays visible.
  EXPECT_EQ(order, (ints{4, 2, 3, 1}));
  EXPECT_EQ(built.visiblecount, 3);
}

TEST_F(TileBuild, CarriesScaledTexturesOnFromTileToTile) {
  const auto textures =
      build({.texture = {5}, .scale = {256, 0, 48}}, {3, 2}).triangles[0].textures;
  const auto words = [&](int i) {
    return ints{textures[i].scale, textures[i].uoffset, textures[i].voffset};
  };
  // The step per tile is 16384 / scale, here 64. The stored scale is 4 times the step, and the
  // offsets are 3 and 2 steps modulo 256, after the tile's position (3, 2).
  EXPECT_EQ(words(0), (ints{256, 192, 128}));
  // A scale of 0 counts as 128, so the step is 128 and the offsets wrap to 128 and 0.
  EXPECT_EQ(words(1), (ints{512, 128, 0}));
  // 16384 / 48 is rounded down to 341 before it is multiplied.
  EXPECT_EQ(words(2), (ints{4 * 341, 3 * 341 % 256, 2 * 341 % 256}));
}

TEST_F(TileBuild, SetsFlags) {
  descriptions = [](uint16_t id) {
    textureinfo info{};
    info.kind = uint8_t(id);
    return info;
  };
  // Texture 4 sets no flag of its own here, since the ground lacks GROUND_FLAGKIND.
  EXPECT_EQ(build({.texture = {4}, .marked = true}).flags, TILE_MARKED);
  EXPECT_EQ(build({.colour = {-1}}).flags, TILE_HIDDEN);
  create(GROUND_FLAGKIND);
  EXPECT_EQ(build({.texture = {4}}).flags, TILE_SPECIALTEXTURE);
  EXPECT_EQ(build({.texture = {8, 1, 1}}).flags, TILE_SPECIALTEXTURE);
  // Only the texture of the first corner is looked at, so 4 and 8 at the others have no effect.
  EXPECT_EQ(build({.texture = {1, 4, 8}}).flags, 0);
}

TEST_F(TileBuild, ShadesCornersAndInterpolatesBetweenThem) {
  terrain->raiseshade({2, 1}, 74);
  terrain->raiseshade({2, 1}, 20);  // lower, so ignored
  terrain->raiseshade({2, 2}, 10);
  terrain->raiseshade({2, 2}, 300);  // stores 44
  const auto corners =
      build({.x = {0, 128, 64}, .z = {0, 0, 32}, .secondcolour = {0x1280 + 100}, .texture = {1}})
          .triangles[0]
          .corners;

  // The middle corner's shade is 37 + ((22 - 37) * 32 >> 7) = 33.
  const int lightness[] = {73, 2, 127 * 41 >> 7};
  // The second colour has lightness 100 in its low seven bits, so the first corner gives 100 * 74
  // >> 7 = 57.
  const int maplightness[] = {57, 2, 100 * 41 >> 7};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(corners[i].colour, 0x07000000 | ambientlit(hsltorgb[lightness[i]])) << i;
    EXPECT_EQ(corners[i].mapcolour, 0x7F000000 | ambientlit(hsltorgb[0x1280 + maplightness[i]]));
  }
}

TEST_F(TileBuild, LightsBySlope) {
  context.lightdirection = {0, -1, 0};
  context.lightfront = 0.5;
  context.lightambient = 0;
  create(0, [](int x, int) { return 96 * x; });  // normal (0.6, -0.8, 0), and none on the border
  const auto corners =
      build({.x = {0, 128, 64}, .z = {0}, .texture = {1}}, {0, 1}).triangles[0].corners;
  const int grey = blueof(hsltorgb[73]) * 255 >> 8;
  EXPECT_EQ(blueof(corners[0].colour), leastchannel);
  // Facing the light by 0.8 at a strength of 0.5 makes 0.4, or 102 of 256. The third corner lies
  // halfway to the unlit border and gets 51.
  EXPECT_EQ(blueof(corners[1].colour), grey * 102 >> 8);
  EXPECT_EQ(blueof(corners[2].colour), grey * 51 >> 8);
}

TEST_F(TileBuild, TintsByTheTextureUnlessItIsWaterOrUnknown) {
  descriptions = [](uint16_t id) {
    textureinfo info{};
    info.tint = 128;
    info.brighten = 64;
    info.kind = uint8_t(id);
    return info;
  };
  const auto corners = build({.texture = {1, 4, notfound}}).triangles[0].corners;
  const int grey = blueof(hsltorgb[73]);
  // Each corner follows its own texture. The tint of 128 mixes half and half, then brighten makes
  // the factor 256 + 64 = 320, and the ambient light comes last.
  EXPECT_EQ(blueof(corners[0].colour), ((grey + 148) / 2 * 320 >> 8) * 255 >> 8);
  // Kind 4 skips the tint but is still brightened; the unknown texture on the next line gets
  // neither.
  EXPECT_EQ(blueof(corners[1].colour), (grey * 320 >> 8) * 255 >> 8);
  EXPECT_EQ(blueof(corners[2].colour), grey * 255 >> 8);
}

TEST_F(TileBuild, BakesFogDepthIntoAlphaAndIntoUntexturedColours) {
  const auto corners =
      build({.fogdepth = {0, 50, 1000}, .fogdepthcolour = 0x0000C8, .fogdepthrange = 100})
          .triangles[0]
          .corners;
  const uint32_t clear = ambientlit(hsltorgb[73]);
  // Depth 50 of 100 gives 255 / 2, rounded down to 127. Depth 0 still has a fog of 16, and a depth
  // beyond the range stops at 255.
  const int fog[] = {16, 127, 255};
  const int alpha[] = {127, 72, 8};
  for (int i = 0; i < 3; ++i) {
    const uint32_t kept = maprgb([&](int channel) { return channel * (255 - fog[i]) >> 8; }, clear);
    // The two shares of a channel add up to less than 256, so the packed colours can be added
    // without a carry into the next channel.
    EXPECT_EQ(corners[i].colour, kept + argb(alpha[i], 0, 0, 200 * fog[i] >> 8)) << i;
  }
}

TEST_F(TileBuild, RefusesTooManyCornersOrVerticesAndKeepsTheOldTile) {
  const auto distinct = [](int corners) {
    tilearrays arrays{.x = {}, .z = {}};
    // The points are all different and none is a corner of the tile, so 252 of them and the tile's
    // own four corners make 256 vertices.
    for (int i = 0; i < corners; ++i) {
      arrays.x.push_back(1 + i % 100);
      arrays.z.push_back(1 + i / 100);
    }
    return arrays;
  };
  const tile* old = &build(distinct(252));
  EXPECT_EQ(old->vertices.count(), 256);
  const uint32_t before = allocatedbytes;
  // These 255 corners would need 259 vertices.
  EXPECT_THROW(build(distinct(255)), IllegalArgumentException);
  // Parentheses make 258 zeros, not one element of value 258. Here the number of corners is too
  // large.
  EXPECT_THROW(build({.x = ints(258)}), IllegalArgumentException);
  // Four corners do not make whole triangles.
  EXPECT_THROW(build({.x = ints(4)}), IllegalArgumentException);
  EXPECT_EQ(terrain->findtile(middle), old);
  // Replaces the tile, so `old` must not be read after this. A tile of the same size brings the
  // bytes back to `before` only if the refused builds kept nothing.
  build(distinct(252));
  EXPECT_EQ(allocatedbytes, before);
}

}  // namespace
}  // namespace tempera
