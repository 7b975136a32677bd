/*
 * Tests the batch transforms and projections down to their rounding, order of sums and treatment
 * of points that are too near. Each test feeds a few points through one or more variants and
 * compares the results with values worked out by hand. Most use the default matrix, which leaves
 * points as they are, so only the projection and conversion show.
 */
#include "matrix/batch.h"

#include <gtest/gtest.h>

#include <array>

#include "matrix/angles.h"

namespace tempera {
namespace {

constexpr projection view{.near = 50, .centrex = 320, .centrey = 240, .scalex = 512, .scaley = 256};

TEST(Angles, AQuarterTurnOvershootsALittle) {
  buildsincostables();
  // A full turn has 16384 steps, and the angle wraps, so -1 is the last entry.
  EXPECT_EQ(turn(4096).sin, 1);
  EXPECT_LT(turn(4096).cos, 0);
  EXPECT_EQ(turn(-1).sin, sintable[16383]);
}

// 2^24 absorbs a 1 that is added to it, so the result tells which terms were summed first.
TEST(Batch, EachTransformSumsInItsOwnOrder) {
  constexpr float big = 1 << 24;
  const auto rows = [](vector3 row) { return matrix{row, row, row}; };
  struct row {
    vector3 coefficients, vectorresult, scalarresult;
  };
  // Call the coefficients a, b and c. The first two rows give 0 where a + b is summed first, the
  // third where b + c is, the fourth where a + c is. A 1 added to -big is not lost, as -2^24 + 1
  // is exact.
  for (const auto& [coefficients, vectorresult, scalarresult] :
       {row{{1, big, -big}, {1, 0, 1}, {1, 1, 1}}, row{{big, 1, -big}, {1, 0, 1}, {1, 1, 1}},
        row{{-big, 1, big}, {1, 1, 0}, {0, 1, 0}}, row{{big, -big, 1}, {0, 1, 1}, {1, 0, 1}}}) {
    std::array<projectedvertex, 1> projected{};
    transformpoints(rows(coefficients), std::array{vector4{1, 1, 1, 1}}, projected, 50);
    EXPECT_EQ(projected[0].point.xyz(), vectorresult);

    std::array<transformedvertex, 1> transformed{};
    depthrange depths{};
    transformprojectvertices(rows(coefficients), std::array{4096, 4096, 4096}, transformed, view,
                             depths);
    EXPECT_EQ(transformed[0].point, scalarresult);
  }
}

TEST(Batch, OnlyPointsFromTheNearDistanceOnAreProjected) {
  const std::array<vector4, 4> points{{{10, 20, 50}, {0, 0, 49.9F}, {0, 0, -0.0F}, {0, 0, -80}}};
  std::array<projectedvertex, 4> whole;
  whole.fill({.point = {}, .screeny = -1, .screenx = -1, .reciprocal = -1, .padding = 0});
  auto stepwise = whole;
  // The result tells whether a point was left out: the first alone, exactly at near, is projected
  // at 320 + 10 x 512 / 50 = 422.4, cut to 422.
  EXPECT_FALSE(transformprojectpoints({}, std::span(points).first(1), whole, view));
  EXPECT_TRUE(transformprojectpoints({}, points, whole, view));
  EXPECT_TRUE(transformpoints({}, points, stepwise, view.near));
  projectpoints(stepwise, view);
  for (const auto& out : {whole, stepwise}) {
    EXPECT_EQ(out[0].screenx, 422);
    EXPECT_EQ(out[0].screeny, 342);
    EXPECT_NEAR(out[0].reciprocal, 0.02, 0.02 / 2048);
    // Points left out keep the -1 they were filled with.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(out[i].screenx + out[i].reciprocal, -2);
  }
}

TEST(Batch, AFixedDepthRoundsHalvesToEven) {
  const std::array<vector4, 2> points{{{5, 14, 100}, {1e30F, 0, 900}}};
  std::array<projectedvertex, 2> out{};
  transformprojectpointsscaled({}, points, out, view, 1024);
  // 320 + 5 x 512 / 1024 = 322.5 goes down to 322, while 240 + 14 x 256 / 1024 = 243.5 goes up to
  // 244. The points' own depths play no part.
  EXPECT_EQ(out[0].screenx, 322);
  EXPECT_EQ(out[0].screeny, 244);
  EXPECT_EQ(out[0].reciprocal, 1.0F / 1024);
  EXPECT_EQ(out[1].reciprocal, 1.0F / 1024);
  // Too large for an int32, which gives the lowest one.
  EXPECT_EQ(out[1].screenx, float(INT32_MIN));
}

TEST(Batch, FixedPointVerticesAreFlooredAndWidenTheDepthRange) {
  // Twelve bits are fraction: -1 is floored to -1 and 4095 to 0, so x is 320 - 512 / 128 = 316.
  // The second vertex, at depth 10, is too near to project but still lowers the least depth.
  const std::array coordinates{-1, 4095, 128 << 12, 0, 0, 10 << 12};
  std::array<transformedvertex, 2> out{};
  depthrange depths{200, 100};
  EXPECT_TRUE(transformprojectvertices({}, coordinates, out, view, depths));
  EXPECT_EQ(out[0].screenx, 316);
  EXPECT_EQ(out[0].screeny, 240);
  EXPECT_EQ(out[1].screenx, 0);
  EXPECT_EQ(depths.least, 10);
  EXPECT_EQ(depths.most, 100) << "128 lowered the least depth, so it was not compared";
}

}  // namespace
}  // namespace tempera
