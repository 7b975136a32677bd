/*
 * Checks the texture coordinates that a build gives to faces, with a mapping on a plane, cylinder,
 * cube or sphere, and without one. The fixture builds a model of a single face from a `mapping`
 * and returns its coordinates as u and v of each corner in turn, one width of the texture being
 * 65536. A mapping that cannot be used falls back to the coordinates of an unmapped face, while a
 * plane that names a missing vertex makes the build throw.
 */
#include <array>
#include <span>

#include "model/fixture.h"

namespace tempera {
namespace {

enum : uint8_t { plane, cylinder, cube, sphere };

struct mapping {
  uint8_t type;
  // For a plane these are the vertices at the origin, at the end of u and at the end of v; for the
  // other types they are a direction, by default along y.
  std::array<uint16_t, 3> pmn{0, 32767, 0};
  intvector scales{0, 4096, 2048};
  uint8_t rotation = 0;
  uint8_t direction = 0;
  // In 256ths of a width: 0.25, 0.5 and 0.75.
  intvector offsets{64, 128, 192};
};

struct ModelMapping : modeltest {
  // The coordinates of a face that alone uses the mapping, in widths of the texture.
  std::array<float, 6> map(const mapping& m, intvector a = {0, 0, 64}, intvector b = {64, 32, 0},
                           intvector c = {-64, -32, -64}) {
    modelbuilder parts;
    parts.triangle(a, b, c);
    parts.textures = {plain};
    parts.mappings = {0};
    // Makes a view of one element without copying it. The value has to outlive the build, as the
    // members of `m` do; a temporary would leave the view dangling.
    const auto one = [](const auto& value) { return std::span(&value, 1); };
    parts.settings.mappings = {1,
                               one(m.type),
                               {one(m.pmn[0]), one(m.pmn[1]), one(m.pmn[2])},
                               {one(m.scales[0]), one(m.scales[1]), one(m.scales[2])},
                               one(m.rotation),
                               one(m.direction),
                               {one(m.offsets[0]), one(m.offsets[1]), one(m.offsets[2])}};
    const model mesh = parts.build(*this);
    std::array<float, 6> result{};
    for (size_t i = 0; i < 3; ++i) {
      result[2 * i] = mesh.texcoords[i][0].u / 65536;
      result[2 * i + 1] = mesh.texcoords[i][0].v / 65536;
    }
    return result;
  }
};

TEST_F(ModelMapping, ProjectsOnPlanesCylindersAndSpheres) {
  // What a face has without a mapping: A at (0, 1), B at (1, 1), C at (0, 0).
  constexpr std::array<float, 6> unmapped{0, 1, 1, 1, 0, 0};
  const struct {
    const char* name;
    mapping given;
    // For "plane from B" the origin is B, u ends at C and v at A, so A gets (0, 1). The rotation
    // in "seam" moves every u of "cylinder" by 0.75, and direction 3 then makes v the new u and -u
    // the new v.
    std::array<float, 6> expected;
  } cases[] = {
      {"plane", {plane, {0, 1, 2}}, {0, 0, 1, 0, 0, 1}},
      {"plane from B", {plane, {1, 2, 0}}, {0, 1, 0, 0, 1, 0}},
      {"cylinder", {cylinder}, {1, .75F, 1.5F, 1.25F, .25F, .25F}},
      {"deep", {.type = cylinder, .scales{2048, 4096, 2048}}, {1, .75F, 1.5F, 1.25F, .1476F, .25F}},
      {"wide",
       {.type = cylinder, .scales{-2048, 4096, 2048}},
       {1, .75F, 1.5F, 1.25F, .3524F, .25F}},
      {"lying", {cylinder, {100, 0, 0}}, {1, .75F, .5F, 1.75F, 1.8524F, -.25F}},
      {"seam", {.type = cylinder, .rotation = 96}, {1.75F, .75F, 2.25F, 1.25F, 1, .25F}},
      {"seam in v",
       {.type = cylinder, .rotation = 96, .direction = 3},
       {.75F, -1.75F, 1.25F, -2.25F, .25F, -1}},
      {"sphere",
       {.type = sphere, .scales{1024, 1024, 1024}},
       {.5F, .75F, .75F, .8976F, .125F, .6418F}},
      {"degenerate plane", {plane, {0, 1, 1}}, unmapped},
      {"scale of 0", {.type = cube, .scales{}}, unmapped},
      {"unknown type", {4}, unmapped},
  };
  for (const auto& [name, given, expected] : cases) {
    const auto actual = map(given);
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << name;
  }
  // The face has vertices 0 to 2, so 3 is already out of range.
  EXPECT_THROW(map({plane, {0, 1, 3}}), IllegalArgumentException);
  EXPECT_THROW(map({plane, {0xFFFF, 1, 2}}), IllegalArgumentException);
}

TEST_F(ModelMapping, ACubeProjectsOnTheSideThatTheFaceLooksAt) {
  const struct {
    intvector a, b, c;
    // A is at 0 on both axes of its side, so it shows that side's offsets plus whole widths: 0.25
    // and 0.75 for x and z, then 0.25 and 0.5 for x and y, then 0.75 and 0.5 for z and y.
    texcoord front, back;  // of A, by the order of B and C
  } planes[] = {
      {{0, 9, 0}, {0, 9, 64}, {64, 9, 0}, {.25F, 1.75F}, {.25F, .75F}},
      {{0, 0, 9}, {64, 0, 9}, {0, 64, 9}, {1.25F, 1.5F}, {.25F, 1.5F}},
      {{9, 0, 0}, {9, 64, 0}, {9, 0, 64}, {.75F, 1.5F}, {1.75F, 1.5F}},
  };
  const mapping box{.type = cube, .scales{4096, 4096, 4096}};
  for (const auto& [a, b, c, front, back] : planes) {
    EXPECT_EQ(map(box, a, b, c)[0], front.u);
    EXPECT_EQ(map(box, a, b, c)[1], front.v);
    // Swapping B and C reverses the cross product, so the face looks the opposite way and takes
    // the opposite side of the cube.
    EXPECT_EQ(map(box, a, c, b)[0], back.u);
    EXPECT_EQ(map(box, a, c, b)[1], back.v);
  }
}

TEST_F(ModelMapping, EveryFaceGetsTheUnitsOfTheWrapFillers) {
  modelbuilder parts;
  parts.quad(0, 0, 1, 1, 0).quad(0, 0, 1, 1, 0);
  parts.textures = {plain, clamping, clamping, repeating};
  parts.transparencies = {0, 0, 1, 0};
  const model mesh = parts.build(*this);
  // Corner B is one width along, whatever the kind of texture and whether or not the face is
  // transparent.
  for (int face = 0; face < 4; ++face) EXPECT_EQ(mesh.texcoords[1][face].u, 65536);
}

}  // namespace
}  // namespace tempera
