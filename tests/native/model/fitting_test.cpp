/*
 * Checks how conformtoground moves the vertices of a model to fit the ground under it, or a second
 * ground above it. The fixture supplies one small model and two grids, a slope and a level roof,
 * so that the expected heights can be worked out by hand. Heights grow downwards: the model's top
 * is at -100 and its base at 0. The tests go through the modes, then the cases in which the model
 * is left alone, then the tilt and the function mask.
 */
#include "model/fitting.h"

#include <gtest/gtest.h>

#include "model/edits.h"
#include "model/lighting.h"
#include "support/groundstage.h"
#include "support/modelbuilder.h"

namespace tempera {
namespace {

using floats = std::vector<float>;

// A model 100 high, with a fourth vertex that is not drawn, on a ground whose height is x.
struct Fitting : testing::Test, stage {
  // A tile is 1 << tileshift wide, 128 by default. The heights of `slope` rise by 128 a tile,
  // which is why its height equals x.
  heightgrid grid(const heightrule& rule, int size = 4, int tileshift = 7) {
    return {pool, size, size, tileshift, gridof(size, rule)};
  }

  model build(intvector undrawn = {0, 0, 0}) {
    modelbuilder builder;
    builder.undrawnvertices = 1;
    // The drawn vertices span -20 to 30 in x and -10 to 10 in z; the edge tests below count on
    // these numbers.
    builder.triangle({-20, 0, 0}, {0, -100, 10}, {30, -50, -10}).vertex(undrawn);
    return builder.build(*this);
  }

  static floats heightsof(const model& mesh) {
    floats heights;
    for (const vector4& vertex : mesh.vertices()) heights.push_back(vertex.y);
    return heights;
  }

  floats fitted(const groundfit& fit, intvector undrawn = {0, 0, 0}) {
    model mesh = build(undrawn);
    conformtoground(mesh, fit);
    return heightsof(mesh);
  }

  const floats unmoved{0, -100, -50, 0};
  const heightgrid slope = grid([](int x, int) { return 128 * x; });
  const heightgrid roof = grid([](int, int) { return -200; });
};

TEST_F(Fitting, MovesVerticesByMode) {
  const struct {
    fitmode mode;
    // For fade, the height at which the ground stops counting, in 65536ths of the model's height.
    // At 0x10000 the vertex halfway up takes half of its 40, so -50 becomes -30; at 0x8000 it
    // takes nothing.
    int32_t packed;
    // Follow adds the ground's height less the model's own 190: the first vertex, at x = 200 - 20,
    // moves by 180 - 190 = -10. Hang puts the top on the roof, at -200 - 190 = -390. Stretch
    // blends the two by height, so the middle vertex gets (40 - 390) / 2 = -175.
    floats heights;
  } cases[] = {
      {fitmode::follow, 0, {-10, -90, -10, 10}},
      {fitmode::fade, 0x10000, {-10, -100, -30, 10}},
      {fitmode::fade, 0x8000, {-10, -100, -50, 10}},
      {fitmode::fade, 0, unmoved},
      {fitmode::hang, 0, {-290, -390, -340, -290}},
      {fitmode::stretch, 0, {-10, -390, -175, 10}},
      {fitmode(0), 0, unmoved},
      {fitmode(6), 0, unmoved},
  };
  for (const auto& each : cases) {
    model mesh = build();
    conformtoground(mesh, {each.mode, each.packed, slope, &roof, {200, 190, 200}});
    EXPECT_EQ(heightsof(mesh), each.heights) << &each - cases;
    // The bounds are dropped even by modes 0 and 6, which move nothing.
    EXPECT_FALSE(mesh.boundsvalid);
  }
}

TEST_F(Fitting, StopsAtTheEdgeOnLevelGroundAndWithoutASecondGround) {
  const heightgrid small = grid(level, 2);
  // The drawn vertices have to stay within 0 to 383, one tile short of the grid's 512. At x = 19
  // the left one is at -1 and at 354 the right one at 384, so both stop the fit. The extreme
  // positions must not wrap round into the grid.
  const groundfit fits[] = {
      {fitmode::follow, 0, slope, nullptr, {19, 0, 200}},
      {fitmode::follow, 0, slope, nullptr, {354, 0, 200}},
      {fitmode::follow, 0, slope, nullptr, {200, 0, 9}},
      {fitmode::follow, 0, slope, nullptr, {200, 0, 374}},
      {fitmode::follow, 0, slope, nullptr, {INT32_MAX, 0, INT32_MIN}},
      {fitmode::tilt, 0, roof, nullptr, {200, -200, 200}},
      {fitmode::hang, 0, slope, nullptr, {200, 0, 200}},
      {fitmode::stretch, 0, slope, &small, {200, 0, 200}},
  };
  for (const groundfit& fit : fits) {
    model mesh = build();
    conformtoground(mesh, fit);
    EXPECT_EQ(heightsof(mesh), unmoved) << &fit - fits;
    // Valid bounds show that the call gave up before it touched the model.
    EXPECT_TRUE(mesh.boundsvalid) << &fit - fits;
  }
  // One unit further in on each side, the model fits and moves.
  EXPECT_NE(fitted({fitmode::follow, 0, slope, nullptr, {20, 0, 373}}), unmoved);
  EXPECT_NE(fitted({fitmode::follow, 0, slope, nullptr, {353, 0, 10}}), unmoved);
}

TEST_F(Fitting, LeavesVerticesThatAreOffTheGround) {
  const groundfit follow{fitmode::follow, 0, slope, nullptr, {200, 0, 200}};
  const groundfit fade{fitmode::fade, 0x10000, slope, nullptr, {200, 0, 200}};
  // The undrawn vertex does not count for the edge test, so it can stand at x = 400, in the last
  // tile; at 512 it is off the grid and stays.
  EXPECT_EQ(fitted(follow, {200, 0, 0})[3], 400);
  EXPECT_EQ(fitted(fade, {200, 0, 0})[3], 0);  // the last tiles count only in the first mode
  EXPECT_EQ(fitted(follow, {312, 0, 0})[3], 0);

  model stale = build();
  ensurebounds(stale);
  // Moving the model leaves its old bounds in place, so the edge test still passes and each vertex
  // is then judged by itself: 480 and 500 are on the grid, 530 is not.
  translate(stale, {300, 0, 0});
  conformtoground(stale, follow);
  EXPECT_EQ(heightsof(stale), (floats{480, 400, -50, 500}));
}

TEST_F(Fitting, NeverDividesByAFlatOrEmptyModel) {
  for (const fitmode mode : {fitmode::fade, fitmode::stretch}) {
    // This model has no height, and fade and stretch work with a share of the height.
    model flat = modelbuilder().triangle({0, 0, 0}, {9, 0, 0}, {0, 0, 9}).build(*this);
    conformtoground(flat, {mode, 0x10000, slope, &roof, {200, 0, 200}});
    EXPECT_EQ(heightsof(flat), floats(3, 0));
    model empty = modelbuilder().build(*this);
    conformtoground(empty, {mode, 0x10000, slope, &roof, {200, 0, 200}});
  }
}

TEST_F(Fitting, TiltsWithinLimitsAndRestsOnTheHigherDiagonal) {
  // The four heights round (192, 192) are -56, -192, 0 and -128. Their mean is -94 and their
  // diagonals average -92 and -96; the smaller number is the higher one.
  const heightgrid twisted =
      grid([](int x, int z) { return 64 * z - 128 * x + (x == 1 && z == 1) * 8; });
  const struct {
    // The low two bytes are the base along x and z in units of 4, so 0x20 is 128 and 0x61 is 388,
    // which reaches 2 past the edge from 192. The high two limit the turns about x and z in steps
    // of 64, and 0 sets no limit. A rise of 64 in 128 is a turn of 1209.
    int32_t packed, aboutx, aboutz, rest;
  } cases[] = {
      {0, 0, 0, -94},
      {0x00002020, -1209, 2126, -96},  // rises of -64 and 136 in 128
      {0x02012020, -64, 128, -96},
      {0x00000020, 0, 2088, -94},  // 132 in 128
      {0x00000061, 0, 0, 0},       // the base reaches off the ground
  };
  for (const auto& each : cases) {
    model expected = build();
    // First x, then z, then the move: another order would give other heights.
    rotatex(expected, each.aboutx);
    rotatez(expected, each.aboutz);
    translate(expected, {0, each.rest, 0});
    EXPECT_EQ(fitted({fitmode::tilt, each.packed, twisted, nullptr, {192, 0, 192}}),
              heightsof(expected))
        << &each - cases;
  }
}

TEST_F(Fitting, NeedsThePositionFunctions) {
  model mesh = build();
  mesh.functionmask = FM_POSITION_Y;
  EXPECT_THROW(conformtoground(mesh, {fitmode::tilt, 0, slope, nullptr, {}}),
               IllegalStateException);
  conformtoground(mesh, {fitmode::follow, 0, slope, nullptr, {}});
  mesh.functionmask = FM_POSITION_X | FM_POSITION_Z;
  // The mask is checked before the mode, so even a mode that moves nothing throws without the y
  // bit.
  EXPECT_THROW(conformtoground(mesh, {fitmode(0), 0, slope, nullptr, {}}), IllegalStateException);
}

}  // namespace
}  // namespace tempera
