/*
 * Checks the path from faces to lit colours: normals are worked out from the faces, may be summed
 * with those of a neighbouring model, and are then turned into a colour for each corner. The
 * fixture's white light shines along z at half strength on top of an ambient half, so a face seen
 * head on has intensity 256 and one lit by the ambient part alone 128. Expected colours are
 * computed by `lit` or written out. Point lights, which add to a finished colour, and the bounds
 * have tests of their own.
 */
#include "model/lighting.h"

#include "model/copy.h"
#include "model/fixture.h"
#include "rendercontext/hsltorgb.h"
#include "rendercontext/shading.h"
#include "util/colour.h"

namespace tempera {
namespace {

using ModelLighting = modeltest;

// Under white light, for an intensity in 256ths.
uint32_t lit(uint32_t rgb, int intensity, int alpha = 255) {
  // The steps divide as integers in this order, and channels stay within 4 to 252. A channel of
  // 255 becomes 254 and, at intensity 128, 127.
  const auto channel = [&](int c) { return std::clamp(c * 255 / 256 * intensity / 256, 4, 252); };
  return argb(alpha, channel(redof(rgb)), channel(greenof(rgb)), channel(blueof(rgb)));
}

TEST_F(ModelLighting, ShadesAndTintsTheBaseColour) {
  // The lightness in the low 7 bits is scaled by the intensity in 128ths, 64 x 64 / 128 = 32 or
  // 0x20, and kept within 2 to 126.
  EXPECT_EQ(shadehsl(0x1240, 64), hsltorgb[0x1220]);
  EXPECT_EQ(shadehsl(0x1240, 0), hsltorgb[0x1202]);
  EXPECT_EQ(shadehsl(0x127F, 128), hsltorgb[0x127E]);
  // With a tint of 128 half the colour is added to a grey that grows with the intensity, so black
  // gives 0x40 at 64 and 0x7F at 128. The last argument brightens: 128 makes it one and a half
  // times, 0x10 to 0x18, and 0xC0 stops at 0xFF.
  EXPECT_EQ(texturetint(0x0021FF, 64, 128, 0), 0x4050BFU);
  EXPECT_EQ(texturetint(0x0021FF, 128, 128, 0), 0x7F90FFU);
  EXPECT_EQ(texturetint(0x1080C0, 64, 0, 128), 0x18C0FFU);
}

TEST_F(ModelLighting, AVertexNormalIsTheMeanOfItsSmoothFaces) {
  modelbuilder parts;
  parts.triangle({0, 0, 0}, {5, 0, 0}, {0, 5, 0});
  // The second face looks along x and the third along -y. The third is flat, so it has a face
  // normal but adds nothing to vertices 0 and 1.
  parts.face(0, 2, parts.vertex({0, 0, 9})).face(0, 1, parts.vertex({0, 0, 7}));
  parts.rendertypes = {smoothface, smoothface, flatface};
  model mesh = parts.build(*this);
  computenormals(mesh);
  // The mean of (0, 0, 1) and (1, 0, 0) is neither weighted by area nor brought back to length 1.
  EXPECT_EQ(mesh.normals[0].xyz(), (vector3{.5F, 0, .5F}));
  EXPECT_EQ(mesh.normals[0].w, 1);
  EXPECT_EQ(mesh.normals[1].xyz(), (vector3{0, 0, 1}));
  // Only a flat face uses vertex 4, so its w is 0: no vertex normal.
  EXPECT_EQ(mesh.normals[4].w, 0);
  EXPECT_EQ(mesh.facenormals[2].xyz(), (vector3{0, -1, 0}));
}

TEST_F(ModelLighting, AFaceOfNoAreaLeavesTheNormalsOfItsCornersAsTheyWere) {
  // A floor of 3 x 3 vertices facing the light, with faces of no area at its middle vertex, 4,
  // and at vertex 9, which nothing else uses.
  const uint32_t full = lit(hsltorgb[midgrey], 256);  // head on
  const uint32_t none = lit(hsltorgb[midgrey], 128);  // the ambient light alone
  for (const int pointless : {0, 1, 2}) {
    SCOPED_TRACE(pointless);
    modelbuilder parts;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) parts.vertex({10 * x, 10 * y, 0});
    }
    for (const int corner : {0, 1, 3, 4}) {
      parts.face(corner, corner + 1, corner + 3).face(corner + 1, corner + 4, corner + 3);
    }
    parts.vertex({5, 5, 0});
    // Two corners coincide in each of these faces, so their cross product is zero and has no
    // direction to normalise.
    for (int i = 0; i < pointless; ++i) parts.face(4, 4, 5).face(9, 9, 4);
    model mesh = parts.build(*this);
    light(mesh);
    EXPECT_EQ(mesh.normals[4].xyz(), (vector3{0, 0, 1}));
    for (int face = 0; face < 8; ++face) {
      for (const uint32_t corner : mesh.litcolours[face]) EXPECT_EQ(corner, full) << face;
    }
    if (pointless == 0) continue;
    EXPECT_EQ(mesh.normals[9].xyz(), (vector3{}));
    // The vertex counts as having a normal, though a zero one, and so gets the ambient light
    // alone.
    EXPECT_EQ(mesh.normals[9].w, 1);
    EXPECT_EQ(mesh.litcolours[9][0], none);
    EXPECT_EQ(mesh.litcolours[9][2], full);
  }
}

TEST_F(ModelLighting, LightsEachKindOfFace) {
  modelbuilder parts;
  for (int i = 0; i < 4; ++i) parts.triangle({0, 0, 0}, {5, 0, 0}, {0, 5, 0}, 0x1240);
  // The corners run the other way round, so this face looks away from the light.
  parts.triangle({0, 0, 0}, {0, 5, 0}, {5, 0, 0}, 0x1240);
  parts.textures = {tinted, notexture, notexture, notexture, notexture};
  parts.rendertypes = {smoothface, smoothface, flatface, 3, smoothface};
  parts.transparencies = {0, 55, 0, 0, 0};
  parts.settings.contrast = 1024;
  model mesh = parts.build(*this);
  light(mesh);
  const uint32_t rgb = hsltorgb[0x1240];
  const uint32_t paler = maprgb([](int c) { return (c + 255) / 2; }, rgb);
  // At this contrast the light adds 96 to a smooth face and 64 to a flat one, and takes 48 from
  // the one that looks away. A transparency of 55 leaves an alpha of 200, and the face of type 3
  // gets no colour at all.
  const uint32_t expected[] = {lit(paler, 128 + 96), lit(rgb, 128 + 96, 200), lit(rgb, 128 + 64), 0,
                               lit(rgb, 128 - 48)};
  for (int face = 0; face < 5; ++face) {
    for (const uint32_t corner : mesh.litcolours[face]) EXPECT_EQ(corner, expected[face]) << face;
  }
  EXPECT_FALSE(mesh.fhsl.isnull());

  // A contrast of 0 may not fail as a divisor: the colour goes to the floor of 4 and the alpha
  // stays. Without these mask bits light also gives up fhsl.
  mesh.contrast = 0;
  mesh.functionmask = ~0x17298U;
  light(mesh);
  EXPECT_EQ(mesh.litcolours[1][0], 0xC8040404);
  EXPECT_TRUE(mesh.fhsl.isnull());
}

TEST_F(ModelLighting, PointLightsAddByDistanceAndAngle) {
  const vector3 places[] = {{0, 6, 9}, {0, 0, -9}};
  const auto term = [&] {
    // The first vector is taken from each place, so the first light lies at (0, 6, 8), 10 away at
    // a cosine of 0.8, and the second straight behind the surface, where it adds nothing.
    return pointlightterm(context, places, {0, 0, 1}, {0, 0, 1}, 0x7F0080FF);
  };
  EXPECT_EQ(term(), 0x7F0080FFU);
  context.lightcount = 2;
  context.pointlights[0] = {{}, 16010, 0x008000};  // 16010 / 100 * 0.8 is a weight of 128
  context.pointlights[1] = {{}, 1e6F, 0xFFFFFF};
  // Green gains (0x80 x 0x80 >> 8) x 128 >> 8 = 32. The other channels only meet the limits of 4
  // and 252, which did not apply while there were no lights.
  EXPECT_EQ(term(), 0x7F04A0FCU);

  // Summed from x to z, 2^24 - 2^24 + 0.25 keeps the quarter, which makes a weight of 64.
  const vector3 distant[] = {{0x1p24F, -0x1p24F, 0.25F}};
  context.lightcount = 1;
  // The weight is the strength times the dot product over the cube of the distance: 2^81 x 1.42 x
  // 0.25 / 2^73.5 is about 64.
  context.pointlights[0] = {{}, 0x1p81F * 1.42F, 0x008000};
  EXPECT_EQ(pointlightterm(context, distant, {}, {1, 1, 1}, 0x008000), 0x049004U);
}

TEST_F(ModelLighting, PointLightsTakeASharedNormalAsTheMeanOfItsSum) {
  // 12800 / 10^2 head on is a weight of 128, which adds (128 x 127) >> 8 = 63 to red; at a cosine
  // of 0.8 it is 102, which adds 50.
  const vector3 place[] = {{0, 0, 10}};
  context.lightcount = 1;
  context.pointlights[0] = {{}, 12800, 0xFF0000};
  // w is the number of normals in the sum. Without dividing by it, {0, 0, 2, 2} would weigh 256
  // and add 127 instead of 63.
  const std::pair<vector4, uint32_t> cases[] = {{{0, 0, 1, 1}, 0xFFBF8080},
                                                {{0, 0, 2, 2}, 0xFFBF8080},
                                                {{0, 0, 3, 3}, 0xFFBF8080},
                                                {{0, 1.2F, 1.6F, 2}, 0xFFB28080}};
  for (const auto& [normal, expected] : cases) {
    EXPECT_EQ(pointlightterm(context, place, {}, normal, 0xFF808080), expected) << normal.w;
  }
}

TEST_F(ModelLighting, AStrongLightNearAVertexSaturates) {
  // Range 1000 at full intensity: 1000^2 x 256. At 10 units the weight is already 2,560,000, which
  // saturates every channel it reaches; nearer, it only grows.
  constexpr float strength = 1000.0F * 1000 * 256;
  struct lightcase {
    float distance;
    float strength;
    uint32_t colour;
    uint32_t expected;
  };
  // A light at distance 0 has no direction, yet it has to saturate like a near one. With no
  // strength it leaves the colour alone, and a negative strength darkens to the floor.
  const lightcase cases[] = {
      {10, strength, 0xFFFFFF, 0xFCFCFC}, {5, strength, 0xFFFFFF, 0xFCFCFC},
      {3, strength, 0xFFFFFF, 0xFCFCFC},  {2, strength, 0xFFFFFF, 0xFCFCFC},
      {1, strength, 0xFFFFFF, 0xFCFCFC},  {0.5F, strength, 0xFFFFFF, 0xFCFCFC},
      {0, strength, 0xFFFFFF, 0xFCFCFC},  {1, strength, 0xFF0000, 0xFC8080},
      {0, strength, 0x00FF00, 0x80FC80},  {1, -strength, 0xFFFFFF, 0x040404},
      {0, -strength, 0xFFFFFF, 0x040404}, {0, 0, 0xFFFFFF, 0x808080},
  };
  context.lightcount = 1;
  for (const lightcase& c : cases) {
    context.pointlights[0] = {{}, c.strength, c.colour};
    const vector3 place[] = {{0, 0, c.distance}};
    EXPECT_EQ(pointlightterm(context, place, {}, {0, 0, 1}, 0x5A808080), 0x5A000000 | c.expected)
        << c.distance << " " << c.strength << " " << std::hex << c.colour;
  }
}

TEST_F(ModelLighting, BoundsCoverTheDrawnVertices) {
  modelbuilder parts;
  parts.triangle({-3, -12, 4}, {1, 2, -2}, {2, 0, 0}).vertex({99, 99, 99});
  const auto boundswithout = [&](int undrawn) {
    parts.undrawnvertices = undrawn;
    model mesh = parts.build(*this);
    const modelbounds b = ensurebounds(mesh);
    return std::vector<int>{b.hradius, b.radius, b.minx, b.maxx, b.miny, b.maxy, b.minz, b.maxz};
  };
  // The vertex (-3, -12, 4) gives both radii: 5 across, from 3 and 4, and 13 in all, from 5 and
  // 12.
  EXPECT_EQ(boundswithout(1), std::vector<int>({5, 13, -3, 2, -12, 2, -2, 4}));
  parts.colours.clear();
  // No vertex is left to widen the bounds, so they stay inside out, with each minimum above its
  // maximum.
  EXPECT_EQ(boundswithout(4),
            std::vector<int>({0, 0, 32767, -32768, 32767, -32768, 32767, -32768}));
}

TEST_F(ModelLighting, SharedLightJoinsCoincidentVertices) {
  model a = modelbuilder().triangle({0, 0, 0}, {5, 0, 0}, {0, 5, 0}).build(*this);
  model b = modelbuilder().triangle({0, 0, 0}, {0, 5, 0}, {0, 0, 5}).build(*this);
  sharelight(a, b, {4.98F, 0, 0});
  EXPECT_TRUE(a.sharednormals.isnull());
  sharelight(a, b, {5, 0, 0});
  // Sharing twice adds the other normal twice, hence the 2 in both sums.
  sharelight(a, b, {5, 0, 0});
  EXPECT_EQ(a.sharednormals[1].xyz(), (vector3{2, 0, 1}));
  EXPECT_EQ(b.sharednormals[0].xyz(), (vector3{1, 0, 2}));
  // Vertices that met no partner keep a w of 0.
  EXPECT_EQ(a.sharednormals[0].w, 0);

  // Changing the mask lights the model from the shared sums. Corner 1 has (2, 0, 1) with a w of 3,
  // so a third of the light reaches it. After that the model can no longer share.
  setfunctionmask(a, 0);
  EXPECT_EQ(a.litcolours[0][0], lit(hsltorgb[midgrey], 128 + 128));
  EXPECT_EQ(a.litcolours[0][1], lit(hsltorgb[midgrey], 128 + 128 / 3));
  EXPECT_THROW(sharelight(b, a, {}), IllegalStateException);
}

TEST_F(ModelLighting, SharedLightLooksAcrossCellsAndCountsAWholeCrowd) {
  modelbuilder fan;
  for (int i = 0; i < 200; ++i) fan.triangle({0, 0, 0}, {0, 5, 0}, {0, 0, 5});
  model a = modelbuilder().triangle({0, 0, 0}, {5, 0, 0}, {0, -5, 0}).build(*this);
  model b = fan.build(*this);
  // Moved by -0.5 these two land 0.003 to either side of the vertex at 0, and both have to be
  // found.
  b.positions[0].x = 0.497F;
  b.positions[3].x = 0.503F;
  b.positions[4].x = 1;
  sharelight(a, b, {-0.5F, 0, 0});
  EXPECT_EQ(a.sharednormals[0].w, 1 + 2);
  sharelight(a, b, {5, 0, 0});
  EXPECT_EQ(a.sharednormals[1].w, 1 + 198);  // the two that were moved are apart
}

}  // namespace
}  // namespace tempera
