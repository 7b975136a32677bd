/*
 * Loads particles into the scene's scratch storage, draws them as points and checks the bounds of
 * what was painted. Two tests go to the limits instead: one follows particles through projection
 * and depth sorting, the other draws extreme sizes just before the eye.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "rendercontext/primitives.h"
#include "support/scene.h"

namespace tempera {
namespace {

using edges = std::array<int, 4>;

struct points : scene {
  // Clears first, so the edges returned belong to this particle alone. They are all 0 when nothing
  // was painted.
  edges plot(const testparticle& point) {
    clear();
    loadparticles({point});
    scratch.particles.drawpoints(context, context);
    return painted();
  }
};

TEST_F(points, arecirclesorsquarestwiceaswide) {
  context.setclip({10, 5, 60, 40});
  fillcircle(context, 40, 20, 3, {0x80FF8040, BM_TRANSPARENT});
  const auto circle = pixels;
  // At depth 512 one unit is one pixel from the centre (32, 24), so the particle lands on (40,
  // 20). Its size of 7 matches the circle of radius 3.
  plot({{8, -4, 512}, 0x80FF8040, 7});
  EXPECT_EQ(pixels, circle);

  addtexture(1, 0xFFFFFFFF);
  EXPECT_EQ(plot({{8, -4, 512}, 0xFF00FF00, 2, 1}), (edges{38, 18, 42, 22}));
  // An odd size isn't centred: size 3 covers 6 pixels, 2 before the centre and 4 from it on.
  EXPECT_EQ(plot({{8, -4, 512}, 0xFF00FF00, 3, 1}), (edges{38, 18, 44, 24}));
  EXPECT_EQ(at(40, 20) & 0xFFF0FF, 0x00F000U);
  EXPECT_EQ(plot({{8, -4, 512}, 0xFF00FF00, 0, 1}), edges{});
  EXPECT_EQ(plot({{8, -4, 512}, 0xFF00FF00, -4, 1}), edges{});
  EXPECT_EQ(plot({{8, -4, 512}, 0xFF00FF00, 4, 2}), edges{});
}

TEST_F(points, needtheircentreinview) {
  context.setclip({10, 5, 60, 40});
  // The limits are inclusive, for the depths 50 and 3500 and for the clip too. An x of 28 puts the
  // centre at 32 + 28 = 60, the clip's right edge, and still shows, while 29 doesn't.
  const std::pair<vector3, bool> cases[] = {
      {{0, 0, 50}, true},    {{0, 0, 49}, false},    {{0, 0, 3500}, true},  {{0, 0, 3501}, false},
      {{28, 0, 512}, true},  {{29, 0, 512}, false},  {{0, 16, 512}, true},  {{0, 17, 512}, false},
      {{-22, 0, 512}, true}, {{-23, 0, 512}, false}, {{0, -19, 512}, true}, {{0, -20, 512}, false}};
  for (const auto& [position, shows] : cases) {
    EXPECT_EQ(plot({position}) != edges{}, shows)
        << position.x << " " << position.y << " " << position.z;
  }
}

// Nearest at 2^31 - 1024 before the eye: a particle at 512 lies 2^31 - 512 beyond it, in the last
// bucket but one, while one at 2048 lies 2^31 + 1024 beyond, more than a 32-bit difference holds.
TEST_F(points, morethan2to31beyondthenearestdeptharenotsorted) {
  loadparticles({{{0, 0, 512}}, {{0, 0, 2048}}});
  depthrange depths{-0x1p31F + 1024, -0x1p31F + 1024};
  scratch.particles.project(context, depths);
  scratch.sort.begin(depths);
  scratch.particles.insertinto(scratch.sort, 0, context.near);
  const auto sorted = scratch.sort.bydepth();
  ASSERT_EQ(sorted.size(), 1U);
  EXPECT_EQ(sorted[0].item, 0);
  EXPECT_EQ(sorted[0].bucket, 1023);
}

TEST_F(points, takeanysizeandadepthbelowone) {
  addtexture(1, 0xFFFFFFFF);
  context.near = 0;
  camera.translate({0, 0, 0.4F});
  // Three coordinates for each of five particles, all at the origin.
  const std::vector<int32_t> positions(15);
  const std::vector<uint32_t> colours(5, 0xFFFFFFFF);
  const std::vector<int32_t> sizes{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 16};
  const std::vector<uint16_t> textures{notexture, notexture, 1, 1, 1};
  scratch.particles.load({5, positions, colours, sizes, textures});
  scratch.particles.drawpoints(context, context);
  // Only 8 by 8 pixels around the centre (32, 24) are painted, so the extreme sizes leave nothing
  // outside them.
  EXPECT_EQ(painted(), (edges{28, 20, 36, 28}));
}

}  // namespace
}  // namespace tempera
