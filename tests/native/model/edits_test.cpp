/*
 * Checks what edits do to a built model: where a vertex ends up, and whether the normals, bounds
 * and lit colours survive. The tests build a mesh from the fixture, mostly light it so that there
 * is something to lose, apply an edit and read the arrays back. Turns come in pairs, a plain one
 * that drops the normals (unless the model has point lights) and one that turns them too. Two
 * tests light the model again after a turn, to show that turned normals are as good as fresh ones.
 */
#include "model/edits.h"

#include <functional>
#include <string>

#include "model/fixture.h"
#include "model/lighting.h"

namespace tempera {
namespace {

using ModelEdits = modeltest;

TEST_F(ModelEdits, EachMovesWhatItShouldAndKeepsTheRest) {
  // The mask bits of the axes whose coordinates change: a turn about x needs y and z but not x.
  // Angles have 16384 to the full turn, so 4096 is a quarter, and 4096 + 16384 has to land where
  // 4096 does.
  constexpr uint32_t x = 1, y = 2, z = 4, n = FM_NORMALS;
  constexpr vector3 same{0, 0, -1};
  const struct {
    std::function<void(model&)> edit;
    uint32_t needs;
    vector3 position;  // from (7, 8, 9)
    // One letter for each that outlives the edit, in the order n, b, l, because whole strings are
    // compared below.
    std::string kept;  // of normals, bounds and lit colours
    vector3 normal{};
    vector3 facenormal{};
  } cases[] = {
      {[](model& m) { rotatex(m, 4096); }, y | z, {7, -9, 8}, "l"},
      {[](model& m) { rotatey(m, 4096 + 16384); }, x | z, {9, 8, -7}, "l"},
      {[](model& m) { rotatez(m, 4096); }, x | y, {8, -7, 9}, "l"},
      {[](model& m) { rotatexnormals(m, 4096); },
       y | z | n,
       {7, -9, 8},
       "nbl",
       {0, 1, 0},
       {0, 1, 0}},
      {[](model& m) { rotateynormals(m, 12288); },
       x | z | n,
       {-9, 8, 7},
       "n",
       {1, 0, 0},
       {1, 0, 0}},
      {[](model& m) { rotateznormals(m, 4096); }, x | y | n, {8, -7, 9}, "nbl", same, same},
      {[](model& m) {
         // The move along x is 0, so the edit works without the x bit.
         translate(m, {0, 5, -1});
       },
       y | z,
       {7, 13, 8},
       "nbl",
       same,
       same},
      {[](model& m) { mirror(m); }, FM_MIRROR, {7, 8, -9}, "n", {0, 0, 1}, {0, 0, 1}},
      {[](model& m) {
         // 128 is a scale of one, so y stays as it is and needs no bit. 7 x -64 / 128 = -3.5 comes
         // out as -4, and 9 x 64 / 128 = 4.5 as 4.
         scale(m, {-64, 128, 64});
       },
       x | z,
       {-4, 8, 4},
       "nl",
       same,
       same},
      {[](model& m) { recolour(m, 1, 2); }, FM_RECOLOUR, {7, 8, 9}, "nb", same, same},
      {[](model& m) { retexture(m, plain, unknown); }, FM_RETEXTURE, {7, 8, 9}, "nbl", same, same},
      {[](model& m) { retexture(m, alpha, tinted); }, FM_RETEXTURE, {7, 8, 9}, "nb", same, same},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    model mesh = complete().build(*this);
    light(mesh);
    computebounds(mesh);
    for (uint32_t bit = 1; bit <= c.needs; bit *= 2) {
      if ((c.needs & bit) == 0) continue;
      // With a single needed bit missing the edit has to throw, and before it moves anything,
      // since the same mesh is edited and measured afterwards.
      mesh.functionmask = ~bit;
      EXPECT_THROW(c.edit(mesh), IllegalStateException);
    }
    // Exactly the needed bits are set now, so an edit that asked for one more would throw here.
    mesh.functionmask = c.needs;
    c.edit(mesh);
    // Vertex 7 is the undrawn one at (7, 8, 9), so this also shows that edits reach vertices
    // without a face.
    EXPECT_TRUE(isnear(mesh.positions[7], c.position));
    EXPECT_EQ(std::string(mesh.normals.isnull() ? "" : "n") + (mesh.boundsvalid ? "b" : "") +
                  (mesh.litcolours.isnull() ? "" : "l"),
              c.kept);
    if (mesh.normals.isnull()) continue;
    EXPECT_TRUE(isnear(mesh.normals[0], c.normal));
    EXPECT_TRUE(isnear(mesh.facenormals[1], c.facenormal));
  }
}

// Each turn with normals, beside the plain turn after which lighting makes the normals afresh.
const struct {
  void (*withnormals)(model&, int32_t);
  void (*plain)(model&, int32_t);
} turns[] = {{rotatexnormals, rotatex}, {rotateynormals, rotatey}, {rotateznormals, rotatez}};

// Has the model lit again, as a recolour to its own colours does.
void relit(model& mesh) {
  // Recolouring drops the lit colours even if no colour changes, which is what makes the next call
  // light the model anew.
  recolour(mesh, midgrey, midgrey);
  light(mesh);
}

TEST_F(ModelEdits, TurnsWithNormalsLightFlatFacesAsIfTheyHadBeenBuiltTurned) {
  // A direction of length 1 with three different parts, so that a normal turned the wrong way
  // shows up in the colours.
  context.setlight(0xFFFFFF, 0.5F, 0.25F, {0.48F, -0.6F, 0.64F});
  for (const auto& turn : turns) {
    for (const int32_t angle : {4096, 1000}) {
      SCOPED_TRACE(testing::Message() << &turn - turns << " " << angle);
      model turned = flatcube(10).build(*this);
      light(turned);
      turn.withnormals(turned, angle);
      relit(turned);
      model rebuilt = flatcube(10).build(*this);
      light(rebuilt);
      // The plain turn drops the normals, so relit has to work them out from the turned positions.
      turn.plain(rebuilt, angle);
      relit(rebuilt);
      for (int face = 0; face < 12; ++face) {
        EXPECT_TRUE(isnear(turned.facenormals[face], rebuilt.facenormals[face].xyz())) << face;
        EXPECT_EQ(turned.litcolours[face], rebuilt.litcolours[face]) << face;
      }
    }
  }
}

TEST_F(ModelEdits, TurnsWithNormalsTurnTheNormalsSharedWithAnotherModel) {
  // The first of two squares side by side is turned alone, or after sharing light.
  const auto quad = [&](int left) { return slope(left).build(*this); };
  context.setlight(0xFFFFFF, 0.5F, 0.25F, {0.48F, -0.6F, 0.64F});
  for (const auto& turn : turns) {
    SCOPED_TRACE(&turn - turns);
    model alone = quad(0);
    turn.withnormals(alone, 2048);
    relit(alone);
    model first = quad(0);
    model second = quad(10);
    sharelight(first, second, {});
    turn.withnormals(first, 2048);
    relit(first);
    for (const int seam : {2, 3}) {  // on the right
      // Each model brings one normal to the seam, so w counts 2 and the sum is twice the normal of
      // the lone square, whose slope is the same.
      EXPECT_EQ(first.sharednormals[seam].w, 2);
      EXPECT_TRUE(isnear(first.sharednormals[seam], alone.normals[seam].xyz() * 2));
    }
    for (const int face : {0, 1}) EXPECT_EQ(first.litcolours[face], alone.litcolours[face]);
  }
}

TEST_F(ModelEdits, QuarterTurnsAboutYAreExactAndPointLightsKeepTheirNormals) {
  modelbuilder parts = complete();
  parts.settings.renderflags = RF_POINTLIGHTS;
  model mesh = parts.build(*this);
  rotateynormals(mesh, 4096);
  // Compared with ==, not isnear: a quarter turn may leave no rounding error.
  EXPECT_EQ(mesh.positions[7].xyz(), (vector3{9, 8, -7}));
  rotatey(mesh, 8192);
  EXPECT_EQ(mesh.positions[7].xyz(), (vector3{-9, 8, 7}));
  // The plain half turn has turned the normal instead of dropping it: (0, 0, -1) goes to (-1, 0,
  // 0) and then to (1, 0, 0).
  EXPECT_EQ(mesh.normals[0].xyz(), (vector3{1, 0, 0}));
}

TEST_F(ModelEdits, AMirrorImageKeepsItsWindingAndTexture) {
  model mesh = complete().build(*this);
  mirror(mesh);
  // Negating z alone would turn the faces inside out, so the last two corners change places, and
  // the u of one width moves with its corner from place 1 to place 2.
  EXPECT_EQ(mesh.cornersof(0), (percorner<uint16_t>{0, 2, 1}));
  EXPECT_EQ(mesh.texcoords[2][0].u, 65536);
}

TEST_F(ModelEdits, RetextureSkipsHighIdsAndKeepsALightThatCannotBeMadeAgain) {
  modelbuilder parts = complete();
  // The mask is set before the build and the light here, while the table above sets it afterwards.
  parts.settings.functionmask = FM_RETEXTURE;
  model mesh = parts.build(*this);
  light(mesh);
  retexture(mesh, plain, tinted);
  EXPECT_FALSE(mesh.litcolours.isnull());
  retexture(mesh, tinted, 0x8000);
  // Ids from 0x8000 can be put in but are not looked for, so this call changes nothing.
  retexture(mesh, 0x8000, plain);
  EXPECT_EQ(ints(mesh.texids), std::vector<int>({0x8000, 0x8000}));
}

}  // namespace
}  // namespace tempera
