/*
 * Checks the queries that read a model without changing it: whether a point of the screen hits it,
 * where its pick positions are, its box on the screen, and the shadow it casts. The hit and box
 * tests place the model with a matrix in front of a small target and compare whole pixels. The
 * shadow tests write the mask out as text, so that position and shape are compared at once.
 * Shadows use the model's bounds and the direction of the light, which some tests change between
 * two casts.
 */
#include "model/queries.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/edits.h"
#include "model/fixture.h"
#include "model/shadow.h"

namespace tempera {
namespace {

// At a depth of 512 a unit is a pixel, and the origin falls on (32, 24).
struct ModelQueries : modeltest {
  const matrix ahead{.translation{0, 0, 512}};
  // Has room for 8 vertices, just enough for the two squares of the first test.
  renderer scratch{context, 0, 8};
};

TEST_F(ModelQueries, AHitIsInsideTheBoxAndInTheRectangleOfAFace) {
  model mesh = modelbuilder().quad(-10, -10, -5, 10, 0).quad(5, -10, 10, 10, 0).build(*this);
  const auto hits = [&](int x, int y, bool quick) {
    return hittest(mesh, ahead, scratch, 32 + x, 24 + y, quick);
  };
  context.setclip({20, 10, 40, 40});
  // The quick test asks only for the box round the model, so the gap between the squares counts as
  // a hit; the full one misses there.
  EXPECT_TRUE(hits(0, 0, true));
  EXPECT_FALSE(hits(4, 0, false));
  EXPECT_TRUE(hits(5, 9, false));
  // Points on the edge of the box itself, 10 across or 10 up, miss.
  EXPECT_FALSE(hits(10, 0, true));
  EXPECT_FALSE(hits(5, -10, true));

  mesh.positions[4].z = -500;  // before the near distance, and a corner of both faces on the right
  // A face with such a corner cannot be hit, even where its other corners are in view.
  EXPECT_FALSE(hits(7, 0, false));
  renderer cramped(context, 0, 7);
  // The quick test does not need the room for vertices that the full one runs out of.
  EXPECT_TRUE(hittest(mesh, ahead, cramped, 32, 24, true));
  EXPECT_THROW(hittest(mesh, ahead, cramped, 32, 24, false), RuntimeException);
  // Without the move by 512 no vertex lies ahead of the eye.
  EXPECT_FALSE(hittest(mesh, matrix(), scratch, 32, 24, true));
}

TEST_F(ModelQueries, TheBoxReachesTheNearDistanceWhereItCrossesIt) {
  // Walls at x = 12 in strips of depth from `start` to 2200. One that starts behind the eye is seen
  // from 35 across (at 2200) to the edge of the target; each strip in front can be hit.
  const auto wall = [&](int start) {
    modelbuilder parts;
    // Steps to the next multiple of 100, so a start of 60 gives a short first strip up to 100. A
    // start of -200 gives 24 strips or 96 vertices, which fit into the 100 of `roomy`.
    for (int from = start; from < 2200; from = (from + 100) / 100 * 100) {
      const int to = (from + 100) / 100 * 100;
      const int first = parts.vertex({12, -10, from});
      parts.vertex({12, 10, from});
      parts.vertex({12, 10, to});
      parts.vertex({12, -10, to});
      parts.face(first, first + 1, first + 2).face(first, first + 2, first + 3);
    }
    return parts.build(*this);
  };
  renderer roomy(context, 0, 100);
  model behind = wall(-200);
  model infront = wall(60);
  const struct {
    int x, y;
    bool quick, hit;
  } cases[] = {
      {41, 24, true, true}, {41, 24, false, true},  {60, 24, true, true},  {60, 24, false, true},
      {41, 40, true, true}, {41, 40, false, false}, {30, 24, true, false}, {41, 130, true, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    EXPECT_EQ(hittest(infront, {}, roomy, each.x, each.y, each.quick), each.hit);
    EXPECT_EQ(hittest(behind, {}, roomy, each.x, each.y, each.quick), each.hit);
  }
}

TEST_F(ModelQueries, PicksAreTruncatedWorldPositions) {
  const model mesh = complete().build(*this);
  std::vector<int32_t> out(13, 99);
  projectpicktriangles(mesh, {.translation{0.5F, 0, 1}}, out);
  // Fractions are cut towards zero: -10 + 0.5 gives -9 and 30.5 gives 30. Three corners and a
  // point fill 12 numbers, and the 99 behind them is left as it was.
  EXPECT_EQ(out, std::vector<int32_t>({-9, -20, 51, -9, 40, 51, 30, 40, 51, 7, 8, 10, 99}));
  EXPECT_THROW(projectpicktriangles(mesh, {}, std::span(out).first(11)), IllegalArgumentException);
}

TEST_F(ModelQueries, TheScreenBoxIsMeasuredFromTheClip) {
  using box = std::array<int32_t, 6>;
  const model mesh = modelbuilder().quad(-8, -4, 2, 6, 0).quad(0, 0, 40, 2, 512).build(*this);
  context.setclip({10, 20, 64, 48});
  // The order is least and greatest x, y and depth. The near square starts at 32 - 8 - 10 = 14;
  // the far one, at twice the depth, ends at 32 + 20 - 10 = 42.
  EXPECT_EQ(screenbox(mesh, ahead, 0), (box{14, 42, 0, 10, 512, 1024}));
  // A depth given here replaces that of the vertices in the projection, so -8 becomes -16 pixels
  // and 40 becomes 80. The last two numbers are still the true depths.
  EXPECT_EQ(screenbox(mesh, ahead, 256), (box{6, 102, -4, 16, 512, 1024}));
  EXPECT_EQ(screenbox(mesh, {.translation{0, 0, -500}}, 0),
            (box{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}));
  // A coordinate too large for an integer stops at the limit instead of overflowing.
  EXPECT_EQ(screenbox(mesh, {.translation{1e30F, 0, 512}}, 0)->at(1), INT32_MAX);
  EXPECT_FALSE(screenbox(model(context), ahead, 0));
}

struct ModelShadow : modeltest {
  // The origin and the rows of the shadow.
  std::string cast(model& mesh) {
    shadowslot slot;
    getshadow(mesh, slot);
    if (!slot.made()) return "none";
    const shadowextent& extent = slot.made()->extent();
    std::string text = std::to_string(extent.originx) + "," + std::to_string(extent.originz);
    for (int i = 0; i < extent.width * extent.height; ++i) {
      if (i % extent.width == 0) text += ' ';
      // Any value but 0 counts as shadow; the origin in front of the rows is in cells of 8 units,
      // so -8 is -1.
      text += slot.made()->cells()[i] != 0 ? '#' : '.';
    }
    return text;
  }

  modelbuilder roof = modelbuilder().triangle({-8, -64, 0}, {16, -64, 0}, {-8, -64, 24});
};

TEST_F(ModelShadow, FallsAlongTheLight) {
  model mesh = roof.build(*this);
  EXPECT_EQ(cast(mesh), "-1,0 ###. ##.. #... ....");
  context.setlight(0, 0, 0, {1, 1, -1});
  // From a height of 64 the shadow moves 64, or 8 cells, along x and back along z: from (-1, 0) to
  // (7, -8).
  EXPECT_EQ(cast(mesh), "7,-8 ###. ##.. #... ....");
}

TEST_F(ModelShadow, IsCastOnlyByVisibleFaces) {
  roof.face(0, 1, 2);
  roof.transparencies = {fullytransparent, 0};
  roof.rendertypes = {0, 0};
  model mesh = roof.build(*this);
  mesh.rendertypes[1] = hiddenface;
  // The mask is still made at the size of the model, but no cell is set.
  EXPECT_EQ(cast(mesh), "-1,0 .... .... .... ....");
}

TEST_F(ModelShadow, IsCastByAFaceWhicheverSideItTurnsToTheLight) {
  // A light that falls one along z for one down, so that a point 64 up falls 64 along; cells of 8.
  context.setlight(0, 0, 0, {0, 1, 1});
  const struct {
    const char* name;
    std::array<intvector, 4> corners;  // of a square, round its edge
  } squares[] = {
      {"upright panel", {{{0, -64, 0}, {0, 0, 0}, {64, 0, 0}, {64, -64, 0}}}},
      {"canopy", {{{0, -32, 0}, {64, -32, 0}, {64, -32, 64}, {0, -32, 64}}}},
  };
  for (const auto& [name, corners] : squares) {
    SCOPED_TRACE(name);
    std::string shadows[2];
    // Only the order of the corners differs, so a shadow that left out faces turned away from the
    // light would be empty for one of the two.
    for (const bool reversed : {false, true}) {
      modelbuilder parts;
      for (const intvector& corner : corners) parts.vertex(corner);
      if (reversed) {
        parts.face(0, 2, 1).face(0, 3, 2);
      } else {
        parts.face(0, 1, 2).face(0, 2, 3);
      }
      model mesh = parts.build(*this);
      shadows[reversed] = cast(mesh);
    }
    // Either side covers the 8 x 8 cells of the square seen along the light.
    EXPECT_EQ(std::ranges::count(shadows[0], '#'), 64) << shadows[0];
    EXPECT_EQ(shadows[1], shadows[0]);
  }
}

TEST_F(ModelShadow, LeavesOutTheFacesThatComeAfterTooMuchWork) {
  constexpr int cells = 1024;
  constexpr int side = 8 * cells;
  const auto coversfarcorner = [&](int layers) {
    modelbuilder parts;
    parts.triangle({0, 0, 0}, {side, 0, 0}, {0, 0, side});
    for (int i = 1; i < layers; ++i) parts.face(0, 1, 2);
    // The layers before this face cover one half of the square; this last one alone covers the far
    // corner.
    model mesh = parts.face(1, parts.vertex({side, 0, side}), 2).build(*this);
    shadowslot slot;
    getshadow(mesh, slot);
    // A side of 1024 cells makes a mask 1025 wide, so this is column 1022 of row 1022, just inside
    // the far corner.
    return slot.made()->cells()[(cells - 2) * (cells + 2)] != 0;
  };
  EXPECT_TRUE(coversfarcorner(20));
  // Each layer covers about cells x cells / 2 cells, so this many use up the whole allowance
  // before the last face comes.
  EXPECT_FALSE(coversfarcorner(2 * maxshadowwork / (cells * cells)));
}

TEST_F(ModelShadow, StaysInsideItsMaskWhateverTheBoundsAndTheLight) {
  model mesh = roof.build(*this);
  // This cast has the bounds worked out, and the move below leaves them as they are.
  cast(mesh);
  translate(mesh, {16, 0, -8});
  // The mask stays where the old bounds put it, and the shape, now 2 cells to the right and 1 up,
  // is cut off at its edges.
  EXPECT_EQ(cast(mesh), "-1,0 ..## ..#. .... ....");

  roof.y[0] = 0;
  model tall = roof.build(*this);
  // A height of 64 now falls 640,000 units away, while the corner at 0 stays put. A mask of that
  // width is not made.
  context.setlight(0, 0, 0, {10000, 1, 0});
  EXPECT_EQ(cast(tall), "none");
}

}  // namespace
}  // namespace tempera
