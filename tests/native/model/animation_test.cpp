/*
 * Runs animation steps through animate, animatematrix and transform on small built models and
 * compares the vertices, normals, colours and effects that result. A pivot step leaves its result
 * in the mesh, and later turns and scales work about it, so the order of steps matters. The lists
 * first and second choose groups by label: group 0, and group 1 among numbers that name none.
 * Where colours are compared between meshes, these are lit again after the step.
 */
#include "model/animation.h"

#include <array>
#include <cmath>

#include "model/fixture.h"
#include "model/lighting.h"
#include "rendercontext/hsltorgb.h"

namespace tempera {
namespace {

using enum steptype;

constexpr int32_t first[] = {0};
constexpr int32_t second[] = {-1, 1, 2, INT32_MAX};  // only 1 names a group

// Vertex 7 stands at (7, 8, 9), has label 1 and layer 1, and is not drawn.
struct ModelAnimation : modeltest {
  model mesh = complete().build(*this);
};

// Whole numbers, as 32768 / 16384 + (value - 2).
std::array<int32_t, 14> encoded(std::array<int32_t, 14> values) {
  // The low fifteen bits come out as 16384 and the rest as value - 2, so 1 is encoded as -16384
  // and 100 as 3227648.
  for (int32_t& value : values) value = (value - 2) * 32768 + 16384;
  return values;
}

TEST_F(ModelAnimation, ThePivotIsTheMeanOfTheSelectedVertices) {
  // Group 0 averages (-10, 10, 50), to which the step adds its own (1, 2, 3).
  animate(mesh, {pivot, {1, 2, 3}}, first);
  EXPECT_EQ(mesh.pivot, (vector3{-9, 12, 53}));
  // With 4 no vertex of the group takes part, so the pivot is the step's own numbers and no mean
  // is taken.
  animatematrix(mesh, {pivot, {1, 2, 3}}, first, 4, {});
  EXPECT_EQ(mesh.pivot, (vector3{1, 2, 3}));
  transform(mesh, {pivot, {}});
  EXPECT_EQ(mesh.pivot, (vector3{7.25F, 7.5F, 27.5F}));
  EXPECT_FALSE(mesh.pivotpending);
  // The pivot is marked pending because it is still in the model's space, and a later turn or
  // scale with a frame has to convert it.
  animatematrix(mesh, {pivot, {}}, first, 2, {});
  EXPECT_EQ(mesh.pivot, (vector3{-10, 40, 50}));
  EXPECT_TRUE(mesh.pivotpending);
}

TEST_F(ModelAnimation, MovesTurnsAndScalesAboutThePivot) {
  // About the pivot the vertex is (1, 2, 3). Scale counts in 128ths, so 256, 64 and -128 make that
  // (2, 1, -3). A turn of 4096 is a quarter circle: z goes before x and x before y, giving (2, -3,
  // -1), while the last flag puts x before z, giving (-3, -1, 2).
  const std::pair<animationstep, vector3> cases[] = {
      {{move, {1, -2, 3}}, {8, 6, 12}},       {{scale, {256, 64, -128}}, {8, 7, 3}},
      {{rotate, {4096, 0, 4096}}, {8, 3, 5}}, {{rotate, {4096, 0, 4096}, false, true}, {3, 5, 8}},
      {{rotate, {4096, 4096, 0}}, {8, 3, 5}}, {{steptype(4), {1, 1, 1}}, {7, 8, 9}},
  };
  mesh.pivot = {6, 6, 6};
  for (const auto& [step, expected] : cases) {
    mesh.positions[7] = {7, 8, 9};
    animate(mesh, step, second);
    EXPECT_TRUE(isnear(mesh.positions[7], expected));
  }
  EXPECT_EQ(mesh.positions[0].xyz(), (vector3{-10, -20, 50}));
}

TEST_F(ModelAnimation, RepeatsAStepForRepeatedLabelsWithinABound) {
  animate(mesh, {move, {1, 0, 0}}, std::vector<int32_t>(2000, 1));
  EXPECT_EQ(mesh.positions[7].x, 2007);

  int64_t named = 0;  // by label 1, among vertices, faces and effects
  for (const grouptable* table : {&mesh.vertexgroups, &mesh.facegroups, &mesh.effectgroups}) {
    named += table->groups.count() > 1 ? table->groups[1].count : 0;
  }
  ASSERT_GT(named, 0);
  // The quotient is rounded down, so this many labels stay within maxstepvisits and one more goes
  // over it.
  std::vector<int32_t> labels(size_t(maxstepvisits / named), 1);
  animate(mesh, {move, {1, 0, 0}}, labels);
  EXPECT_EQ(mesh.positions[7].x, 2007 + float(labels.size()));
  labels.push_back(1);
  EXPECT_THROW(animate(mesh, {move, {1, 0, 0}}, labels), IllegalArgumentException);
  EXPECT_THROW(animatematrix(mesh, {move, {1, 0, 0}}, labels, 1, {}), IllegalArgumentException);
  // The refusals come before the first move: the vertex is where the permitted step left it.
  EXPECT_EQ(mesh.positions[7].x, 2007 + float(labels.size() - 1));
}

// Lit with the normals it has, or first made afresh from its corners.
void relit(model& mesh, bool afresh) {
  if (afresh) computenormals(mesh);
  // Colours from an earlier lighting are dropped so that light makes them from the normals as they
  // now are.
  droplitcolours(mesh);
  light(mesh);
}

TEST_F(ModelAnimation, TurningWithNormalsLightsFlatFacesAsTheirCornersNowLie) {
  context.setlight(0xFFFFFF, 0.5F, 0.25F, {0.48F, -0.6F, 0.64F});
  const intvector angles[] = {{4096, 0, 0}, {0, 1000, 0}, {1000, 0, 3000}};
  for (const bool whole : {true, false}) {
    for (const intvector& angle : angles) {
      SCOPED_TRACE(testing::Message() << whole << " " << angle[0] << " " << angle[2]);
      modelbuilder parts = flatcube(10);
      if (!whole) {  // only the side at x = 10, which pulls its neighbours out of shape
        for (int vertex = 1; vertex < 8; vertex += 2) parts.vertexlabels[vertex] = 1;
      }
      model turned = parts.build(*this);
      model rebuilt = parts.build(*this);
      for (model* mesh : {&turned, &rebuilt}) {
        light(*mesh);
        animate(*mesh, {pivot, {}}, first);
        // Both meshes turn alike, but one carries its normals along while the other gets them from
        // its corners in relit. A side with only some corners turned has a new slope, which
        // turning its old normal would miss.
        animate(*mesh, {rotate, angle, mesh == &turned},
                whole ? std::span<const int32_t>(first) : second);
      }
      relit(turned, false);
      relit(rebuilt, true);
      for (int face = 0; face < 12; ++face) {
        EXPECT_TRUE(isnear(turned.facenormals[face], rebuilt.facenormals[face].xyz())) << face;
        EXPECT_EQ(turned.litcolours[face], rebuilt.litcolours[face]) << face;
      }
    }
  }
}

TEST_F(ModelAnimation, TurningWithNormalsTurnsTheNormalsSharedWithAnotherModel) {
  context.setlight(0xFFFFFF, 0.5F, 0.25F, {0.48F, -0.6F, 0.64F});
  const animationstep step{rotate, {1000, 2000, 3000}, true};
  model alone = slope(0).build(*this);
  computenormals(alone);
  animate(alone, step, first);
  relit(alone, false);
  model turned = slope(0).build(*this);
  model beside = slope(10).build(*this);
  sharelight(turned, beside, {});
  animate(turned, step, first);
  relit(turned, false);
  // Both slopes lean alike, so the sum kept for the seam is twice the normal of one. Its direction
  // is the same, hence the equal colours below.
  for (const int seam : {2, 3}) {  // on the right
    EXPECT_TRUE(isnear(turned.sharednormals[seam], alone.normals[seam].xyz() * 2));
  }
  for (const int face : {0, 1}) EXPECT_EQ(turned.litcolours[face], alone.litcolours[face]);
}

TEST_F(ModelAnimation, TurnsTheNormalsOfDrawnVerticesIfTheMaskPermits) {
  const animationstep step{rotate, {4096, 0, 0}, true};
  computenormals(mesh);
  animate(mesh, step, second);
  EXPECT_TRUE(isnear(mesh.normals[2], {0, 1, 0}));
  EXPECT_EQ(mesh.normals[2].w, 1);

  mesh.functionmask &= ~FM_ANIMATE_NORMALS;
  EXPECT_THROW(animate(mesh, step, second), IllegalStateException);
  // Positions are turned before the refusal: two quarter turns bring (8, 9) to (-8, -9), while the
  // normal has had the first alone.
  EXPECT_TRUE(isnear(mesh.positions[7], {7, -8, -9}));
  EXPECT_TRUE(isnear(mesh.normals[2], {0, 1, 0}));
}

TEST_F(ModelAnimation, StepsInAFrameOfReference) {
  // The frame's x is the model's y, its y the model's z, and its z the model's x.
  const auto frame = encoded({0, 0, 1, 1, 0, 0, 0, 1, 0, /**/ 100, 200, 300, /**/ 10, 20});
  const auto stepped = [&](const animationstep& step) {
    mesh.positions[7] = {7, 8, 9};
    animatematrix(mesh, step, second, 1, frame);
    return mesh.positions[7];
  };
  // The move runs along the frame's axes, so 3 goes to the model's x, 1 to its y and 2 to its z;
  // the frame's offsets play no part.
  EXPECT_TRUE(isnear(stepped({move, {1, 2, 3}}), {10, 9, 11}));

  // In the frame the vertex is at (18, 29, 7) and the pivot at (12, 23, 1).
  mesh.pivot = {1, 2, 3};
  // Pending makes the first of these steps bring the pivot into the frame, as (2 + 10, 3 + 20, 1),
  // where it stays for the next ones.
  mesh.pivotpending = true;
  // Factors are whole multiples here, not 128ths: (6, 6, 6) from the pivot becomes (12, 18, 24),
  // which is (24, 41, 25) in the frame.
  EXPECT_TRUE(isnear(stepped({scale, {2, 3, 4}}), {100 + 25, 200 + 24, 300 + 41}));
  EXPECT_TRUE(isnear(stepped({rotate, {0, 0, 4096}, true}), {100 + 7, 200 + 6, 300 + 29}));
  EXPECT_TRUE(isnear(stepped({rotate, {4096, 4096, 4096}}), {100 + 7, 200 + 18, 300 + 17}));
  EXPECT_EQ(mesh.positions[3].xyz(), (vector3{30, -20, 50}));

  const auto shortframe = std::span(frame).first(13);
  EXPECT_THROW(animatematrix(mesh, {scale, {}}, second, 1, shortframe), IllegalArgumentException);
  animatematrix(mesh, {move, {}}, second, 1, shortframe);
}

TEST_F(ModelAnimation, InfinitiesInAFrameDoNoHarmLater) {
  // A number of 0 leaves 32768 to be divided by zero, so the frame decodes to infinities and the
  // turn makes NaN.
  animatematrix(mesh, {rotate, {1, 2, 3}}, second, 3, std::array<int32_t, 14>{});
  EXPECT_TRUE(std::isnan(mesh.positions[2].x));
  light(mesh);
  EXPECT_EQ(ensurebounds(mesh).maxx, 9);
}

TEST_F(ModelAnimation, FadesFacesAndTheirEffects) {
  // A unit is 8 of transparency, and the result is held to 0 to 255: -40 asks for -320 and gives
  // 0, and 2 turns 200 into 216. INT32_MAX has to end at 255 although eight times it does not fit
  // in 32 bits.
  animatematrix(mesh, {transparency, {-40, 0, 0}}, second, 1, {});
  EXPECT_EQ(ints(mesh.transparencies), std::vector<int>({0, 0, 200}));
  transform(mesh, {transparency, {2, 0, 0}});
  EXPECT_EQ(mesh.effectparams[0].colour >> 24, 255U - 216);
  animate(mesh, {transparency, {INT32_MAX, 0, 0}}, second);
  EXPECT_EQ(ints(mesh.transparencies), std::vector<int>({16, 255, 255}));
}

TEST_F(ModelAnimation, RecoloursFacesAndTheirEffectsUntilRelit) {
  light(mesh);
  mesh.fhsl[2] = 60 << 10 | 3 << 7 | 100;
  // No face has label 7, so nothing changes and relight keeps the lit colours; after the next step
  // it drops them.
  animate(mesh, {colour, {1, 1, 1}}, std::array{7});
  relight(mesh);
  EXPECT_FALSE(mesh.litcolours.isnull());
  animate(mesh, {colour, {70, -9, 99}}, second);
  // Hue wraps and the others are clamped: 60 + 70 = 130 wraps by 64 to 2, 3 - 9 stops at 0 and 100
  // + 99 at 127.
  EXPECT_EQ(mesh.fhsl[2], 2 << 10 | 127);
  EXPECT_EQ(mesh.fhsl[0], 0x1234);
  EXPECT_EQ(mesh.effectparams[0].colour, 55U << 24 | hsltorgb[2 << 10 | 127]);
  relight(mesh);
  EXPECT_TRUE(mesh.litcolours.isnull());
}

TEST_F(ModelAnimation, MovesTurnsAndScalesEffects) {
  animate(mesh, {effectoffset, {3, -4, 0}}, first);
  animate(mesh, {effectoffset, {9, 9, 0}}, second);
  // Angles wrap at 16384, so -1 becomes 16383. Sizes below are in 128ths: 64 halves and 256
  // doubles.
  animatematrix(mesh, {effectangle, {-1, 0, 0}}, first, 0, {});
  transform(mesh, {effectsize, {64, 256, 0}});
  const effectparams& e = mesh.effectparams[0];
  EXPECT_EQ(std::vector({e.xoffset, e.yoffset, float(e.angle), e.xscale, e.yscale}),
            std::vector<float>({3, -4, 16383, .5F, 2}));
}

}  // namespace
}  // namespace tempera
