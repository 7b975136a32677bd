/*
 * Builds models from small descriptions and checks what build makes of them: the new order of the
 * faces, the arrays it leaves out, the label groups, and the descriptions it refuses. Faces are
 * renumbered on the way, so effects, groups, priorities and colours have to follow them to their
 * new places. The colours from numberedfaces tell which face went where.
 */
#include "model/build.h"

#include <functional>
#include <string>

#include "model/fixture.h"
#include "rendercontext/hsltorgb.h"

namespace tempera {
namespace {

using ModelBuild = modeltest;
using list = std::vector<int>;

// Each face has its number in the description as its colour.
modelbuilder numberedfaces(int count) {
  modelbuilder parts;
  parts.triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0);
  for (int face = 1; face < count; ++face) parts.face(0, 1, 2, uint16_t(face));
  return parts;
}

list group(const grouptable& table, int label) {
  return {table.itemsof(label).begin(), table.itemsof(label).end()};
}

TEST_F(ModelBuild, PutsTexturedFacesFirstAndDropsHiddenOnes) {
  modelbuilder parts = numberedfaces(7);
  parts.textures = {notexture, plain, hidden, alpha, unknown, tinted, plain};
  parts.rendertypes = {0, 0, 0, 0, 1, 0, hiddenface};
  parts.priorities = {1, 2, 99, 3, 4, 5, 99};
  const model mesh = parts.build(*this);
  // Textured faces 1, 3 and 5 come first, then 0 and 4, the latter with an unknown texture; both
  // parts keep their order. Faces 2 and 6 are gone, and their priority of 99 with them, though
  // even 12 is refused for a face that stays.
  EXPECT_EQ(ints(mesh.fhsl), list({1, 3, 5, 0, 4}));
  EXPECT_EQ(ints(mesh.texids), list({plain, alpha, tinted}));
  EXPECT_EQ(ints(mesh.facepriorities), list({2, 3, 5, 1, 4}));
  EXPECT_EQ(ints(mesh.rendertypes), list({0, 0, 0, 0, 1}));
  EXPECT_TRUE(mesh.transparencies.isnull());

  parts.settings.renderflags = RF_PLAIN;
  // Under RF_PLAIN face 3, which has the alpha texture, counts as untextured.
  EXPECT_EQ(ints(parts.build(*this).fhsl), list({1, 5, 0, 3, 4}));
}

TEST_F(ModelBuild, AnEffectBringsItsFaceBack) {
  modelbuilder parts = numberedfaces(3);
  parts.rendertypes = {hiddenface, 0, 0};
  parts.transparencies = {200, 0, 0};
  parts.colours[0] = 0x1234;
  parts.facelabels = {1, -1, 1};
  // A face number keeps its low 16 bits, so 0x10000 names face 0, as the second effect does.
  parts.effects = {0x10000, 5, 6, 7, 1, 2, 9, /**/ 0, 0, 0, 0, 0, 0, 0, /**/ 999, /**/ 3, 3};
  const model mesh = parts.build(*this);
  // Faces 1 and 2 move up, and the hidden face 0, kept for its effects, goes last as 2. Group 1
  // below lists the old faces 0 and 2 in their old order, as 2 and 1.
  EXPECT_EQ(ints(mesh.rendertypes), list({0, 0, hiddenface}));
  ASSERT_EQ(mesh.effects.count(), 2);
  const modeleffect& e = mesh.effects[0];
  EXPECT_EQ(list({e.face, e.halfwidth, e.halfheight, e.textureid, e.preblendmode, e.blendmode,
                  e.replacesface, mesh.effects[1].face}),
            list({2, 5, 6, 7, 1, 2, 1, 2}));
  EXPECT_EQ(mesh.effectparams[0].colour, 55U << 24 | hsltorgb[0x1234]);
  EXPECT_EQ(mesh.effectgroups.groups.count(), 4);
  EXPECT_EQ(group(mesh.effectgroups, 3), list({0, 1}));
  EXPECT_EQ(group(mesh.facegroups, 1), list({2, 1}));
}

TEST_F(ModelBuild, GroupsOnlyWhatTheMaskCanAnimate) {
  modelbuilder parts = numberedfaces(2);
  parts.vertexlabels = {5, 0, 5, 999};
  parts.facelabels = {-1, 999};
  parts.rendertypes = {0, hiddenface};
  const model mesh = parts.build(*this);
  // The greatest label in use, 5, makes six groups, with empty ones between. The 999 comes after
  // the labels of the three corners and makes none.
  EXPECT_EQ(mesh.vertexgroups.groups.count(), 6);
  EXPECT_EQ(group(mesh.vertexgroups, 0), list({1}));
  EXPECT_EQ(group(mesh.vertexgroups, 4), list());
  EXPECT_EQ(group(mesh.vertexgroups, 5), list({0, 2}));
  // Face 1 is dropped along with its label of 999, and -1 puts face 0 in no group.
  EXPECT_EQ(mesh.facegroups.groups.count(), 1);

  parts.settings.functionmask = FM_POSITION;
  // One label is too few for three vertices, yet it is not refused, since this mask animates
  // nothing and the labels go unused.
  parts.vertexlabels = {999};
  EXPECT_TRUE(parts.build(*this).vertexgroups.groups.isnull());
}

TEST_F(ModelBuild, RefusesWhatALaterUseCouldNotTrustAndLeaksNothing) {
  using p = modelbuilder&;
  const std::pair<std::string, std::function<void(p)>> faults[] = {
      {"vertex y", [](p m) { m.y.pop_back(); }},
      {"drawn vertex count", [](p m) { m.undrawnvertices = -1; }},
      {"vertex layers", [](p m) { m.vertexlayers.pop_back(); }},
      {"vertex labels", [](p m) { m.vertexlabels.pop_back(); }},
      {"face count", [](p m) { m.colours.resize(maxmodelfaces + 1); }},
      {"corners", [](p m) { m.corners[2].pop_back(); }},
      {"transparencies", [](p m) { m.transparencies.pop_back(); }},
      {"face labels", [](p m) { m.facelabels.pop_back(); }},
      {"corner is 7", [](p m) { m.corners[1][2] = 7; }},
      {"face priority is 12", [](p m) { m.priorities[0] = 12; }},
      {"effect face is 3", [](p m) { m.effects[0] = 3; }},
      {"label is 256", [](p m) { m.effects[7] = 256; }},
      {"pick is 8", [](p m) { m.picks[3] = 8; }},
      {"pick is -1", [](p m) { m.picks[0] = -1; }},
      {"picks", [](p m) { m.settings.picktriangles = INT32_MAX; }},
      {"pick point count", [](p m) { m.settings.pickpoints = -1; }},
      {"face mappings", [](p m) { m.mappings = {255}; }},
      {"mapping number is 0",
       [](p m) {
         // Three entries suit the three faces, so the length passes and the 0 is what is refused.
         m.mappings = {255, 255, 0};
       }},
  };
  const uint32_t before = allocatedbytes;
  for (const auto& [words, spoil] : faults) {
    modelbuilder parts = complete();
    spoil(parts);
    try {
      parts.build(*this);
      ADD_FAILURE() << words;
    } catch (const IllegalArgumentException& refusal) {
      EXPECT_TRUE(std::string(refusal.message()).starts_with(words)) << refusal.message();
    }
    // A refusal may come when some arrays are already allocated, and these must be given back.
    EXPECT_EQ(allocatedbytes, before) << words;
  }
}

}  // namespace
}  // namespace tempera
