#include "model/draw.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/animation.h"
#include "model/copy.h"
#include "model/edits.h"
#include "model/lighting.h"
#include "model/merge.h"
#include "sprite/modes.h"
#include "support/modelbuilder.h"
#include "support/scene.h"
#include "support/widths.h"

namespace tempera {
namespace {

using edges = std::array<int, 4>;
using axis = std::array<int32_t, screenaxislength>;

constexpr uint32_t red = 0xF00000;
constexpr uint32_t green = 0x00F000;
constexpr uint32_t blue = 0x0000F0;

// A floor that runs from behind the camera into the view.
constexpr percorner<vector3> floorface{{{0, 2, -100}, {40, 2, 400}, {-40, 2, 400}}};

percorner<vector3> reversed(const percorner<vector3>& points) {
  return {points[2], points[1], points[0]};
}

percorner<vector3> moved(percorner<vector3> points, vector3 offset) {
  for (vector3& point : points) point = point + offset;
  return points;
}

struct modeldraw : scene {
  explicit modeldraw(int width = 64, int height = 48) : scene(width, height) {}

  percorner<uint32_t> lastcolours() const {
    const auto& [a, b, c] = scratch.setup.corners;
    return {a.colour, b.colour, c.colour};
  }

  void addlight(vector3 position, float strength) {
    context.pointlights[context.lightcount++] = {position, strength, 0xFF0000};
  }

  // 20 in radius, and from -10 to 30 in y.
  model post() { return litmodel({{{{{20, -10, 0}, {-12, -10, 0}, {-12, 30, 0}}}}}); }

  model merged(std::vector<model*> parts) { return merge(context, parts); }
};

TEST_F(modeldraw, paintsfromfartonear) {
  EXPECT_EQ(show(litmodel({{card(600), red}, {card(500), green}, {card(700), blue}})), 3);
  EXPECT_EQ(seen(), green);
  EXPECT_EQ(painted(), (edges{11, 3, 53, 45}));

  const auto whole = pixels;
  context.setclip({20, 10, 40, 30});
  show(litmodel({{card(500), green}}));
  for (int x = 20; x < 40; ++x) EXPECT_EQ(at(x, 25), whole[25 * 64 + x]) << x;
}

TEST_F(modeldraw, skipswhatcannotbeseen) {
  const std::pair<testface, int> cases[] = {
      {{card(512)}, 1},
      {{reversed(card(512))}, 0},
      {{{{{0, 0, 512}, {5, 5, 512}, {9, 9, 512}}}}, 0},
      {{.points = card(512), .transparency = 254}, 1},
      {{.points = card(512), .transparency = 255}, 0},
      {{.points = card(512), .rendertype = hiddenface}, 0},
      {{.points = card(512), .rendertype = 3}, 1},
      {{moved(card(512), {53, 0, 0})}, 1},
      {{moved(card(512), {54, 0, 0})}, 0},
      {{moved(card(512), {-53, 0, 0})}, 1},
      {{moved(card(512), {-54, 0, 0})}, 0},
      // The case before has left screen positions that are all off the clip.
      {{{{{90, 2, -100}, {-35, 2, 400}, {-80, 2, 400}}}}, 2},
      {{floorface}, 2},
      {{reversed(floorface)}, 0},
      {{{{{-40, 2, -100}, {40, 2, -100}, {0, 2, 400}}}}, 1},
      {{moved(card(49), {90, 0, 0})}, 0},
  };
  for (const auto& each : cases) {
    modeldrawcount = 0;
    EXPECT_EQ(show(litmodel({each.first})), each.second) << &each - cases;
    EXPECT_EQ(modeldrawcount, 1U) << &each - cases;
  }
}

TEST_F(modeldraw, cullsbytheaxisanditsradius) {
  // At a depth of 492 the far side of the post is projected one to one.
  const std::pair<vector3, bool> cases[] = {
      {{0, 0, 30}, false},   {{0, 0, 31}, true},   {{0, 0, 3520}, false},  {{0, 0, 3519}, true},
      {{52, 0, 492}, false}, {{51, 0, 492}, true}, {{-52, 0, 492}, false}, {{-51, 0, 492}, true},
      {{0, 54, 492}, false}, {{0, 53, 492}, true}, {{0, -74, 492}, false}, {{0, -73, 492}, true}};
  model mesh = post();
  for (const auto& each : cases) {
    modeldrawcount = 0;
    show(mesh, {.placement = {.translation = each.first}});
    EXPECT_EQ(modeldrawcount == 1, each.second) << &each - cases;
  }
}

TEST_F(modeldraw, reportsitsaxisintargetcoordinates) {
  const matrix lying{.row1{0, 0, 1}, .row2{0, 1, 0}, .translation{0, 5, 34}};
  const axis untouched{7, 7, 7, 7, 7, 7};
  const std::pair<drawrequest, axis> cases[] = {
      {{{.translation{0, 0, 256}}}, {40, 4, 40, 84, 40, 1}},
      {{{.translation{0, 0, 256}}, 1024}, {34, 19, 34, 39, 10, 1}},
      {{lying}, {72, 75, 64, 64, 160, 1}},
      {{{.translation{0, 0, 49}}}, untouched},
      {{{.translation{0, 0, 9000}}}, untouched}};
  context.setclip({10, 5, 60, 40});
  model mesh = post();
  for (auto [request, expected] : cases) {
    axis written = untouched;
    request.screenaxis = written;
    show(mesh, request);
    EXPECT_EQ(written, expected);
  }
}

TEST_F(modeldraw, dividesbyafixeddivisor) {
  show(post(), {.placement = {.translation{0, 0, 2000}}, .divisor = 1024});
  EXPECT_EQ(painted(), (edges{26, 19, 42, 38}));
}

TEST_F(modeldraw, drawsamodelthathasleftitsbounds) {
  model mesh = litmodel({{card(300)}, {card(400)}});
  EXPECT_EQ(show(mesh), 2);
  for (int vertex = 3; vertex < 6; ++vertex) mesh.positions[vertex].z = 450;
  EXPECT_EQ(show(mesh), 2);

  // A particle nearer than the old depths and the new ones is sorted among them as well.
  loadparticles({{{0, 0, 60}}});
  show(mesh, {.withparticles = true});
  EXPECT_EQ(rgbat(32, 24), 0xFFFFFFU);
}

TEST_F(modeldraw, drawseveryfaceofacrowdeddepth) {
  renderer roomy(context, 4000, 12000);
  const auto drawn = [&](model&& mesh) {
    clear();
    trianglecount = 0;
    draw(mesh, roomy, {});
    return int(trianglecount);
  };
  const auto square = [](std::vector<testface>& faces, float x, float y, float side, float depth,
                         uint32_t colour) {
    const vector3 a{x + side, y, depth};
    const vector3 b{x, y, depth};
    const vector3 c{x, y + side, depth};
    const vector3 d{x + side, y + side, depth};
    faces.push_back({{{a, b, c}}, colour});
    faces.push_back({{{a, c, d}}, colour});
  };
  const auto count = [&](uint32_t colour) {
    return std::ranges::count_if(pixels,
                                 [=](uint32_t pixel) { return (pixel & rgbmask) == colour; });
  };

  // 3200 faces at one depth, a pixel to a square.
  std::vector<testface> panel;
  for (int row = 0; row < 40; ++row) {
    for (int column = 0; column < 40; ++column) {
      square(panel, float(column - 20), float(row - 20), 1, 512, red);
    }
  }

  // 40 panels of 100 faces, each at a depth of its own and farther ones first, so that each
  // nearer one covers the last. All that shows is the nearest, as when it is drawn alone.
  std::vector<testface> nearest;
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 10; ++column) {
      square(nearest, float(4 * column - 20), float(4 * row - 10), 4, 512, red);
    }
  }
  std::vector<testface> panels;
  for (int i = 40; i-- > 0;) {
    for (testface face : nearest) {
      for (vector3& point : face.points) point.z += float(10 * i);
      if (i != 0) face.colour = green;
      panels.push_back(face);
    }
  }

  ateachwidth([&] {
    EXPECT_EQ(drawn(litmodel(panel)), 3200);
    EXPECT_EQ(painted(), (edges{12, 4, 52, 44}));
    EXPECT_EQ(count(red), 40 * 40);

    EXPECT_EQ(drawn(litmodel(nearest)), 100);
    const auto alone = pixels;
    ASSERT_EQ(count(red), 40 * 20);
    EXPECT_EQ(drawn(litmodel(panels)), 4000);
    EXPECT_EQ(pixels, alone);
  });
}

TEST_F(modeldraw, setsupatextureorgoeswithout) {
  addtexture(1, 0xFF00FF00, {.uspeed = 1, .vspeed = -2});
  addtexture(2, 0xFF00FF00, {.hidden = true});
  context.textures()->animate(20);
  EXPECT_EQ(show(litmodel({{card(512), 0xFFF0F0F0, 1}})), 1);
  EXPECT_EQ(seen() & 0xFFE0FF, 0x00E000U);
  const trianglecorner& c = scratch.setup.corners[2];
  // A clamped face: 127 texels to the width of the texture, and a texel to 512 of scroll.
  EXPECT_NEAR(c.u, 2000 * 127 / 512.0 + 512 / 4, 0.1);
  EXPECT_NEAR(c.v, 200 * 127 / 512.0 - 1024 / 4, 0.1);
  EXPECT_NEAR(c.reciprocal * 512, 1, 0.001);

  EXPECT_EQ(show(litmodel({{card(512), red, 2}, {floorface, red, 2}})), 0);
  EXPECT_EQ(show(litmodel({{card(512), red, 3}})), 1);
  EXPECT_EQ(seen(), red);
}

TEST_F(modeldraw, blendseachpixelofaclippedfaceonce) {
  addtexture(1, 0xFFFFFFFF, {.uspeed = 1});
  context.textures()->animate(20);
  context.setclip({10, 5, 60, 46});
  show(litmodel({{floorface, 0x808080, 1, 128}}));
  // From 2 x 512 / 400 below the centre to 2 x 512 / 50.
  EXPECT_EQ(painted(), (edges{10, 27, 60, 44}));
  EXPECT_EQ(std::ranges::count(pixels, at(32, 30)), 50 * 17);
  EXPECT_NEAR(scratch.setup.corners[0].u, 2000 * 0.3 + 512, 0.1);
}

TEST_F(modeldraw, clipsinfogandunderpointlights) {
  model mesh = litmodel({{floorface, red}});
  mesh.renderflags = RF_POINTLIGHTS;
  EXPECT_EQ(show(mesh), 2);
  const auto plain = pixels;
  addlight({0, 0, 0}, 1e6F);
  EXPECT_EQ(show(mesh), 2);
  EXPECT_EQ(pixels, plain);
  context.far = 500;
  EXPECT_EQ(show(mesh), 2);
  EXPECT_NE(pixels, plain);  // fogged, and still unlit
}

// A target of 640 x 480 pixels, centred on (320, 240).
struct wideview : modeldraw {
  wideview() : modeldraw(640, 480) {}

  // Rows of the target, from `top` to the bottom.
  std::span<const uint32_t> rowsfrom(int top) const {
    return std::span(pixels).subspan(size_t(top) * 640);
  }
};

TEST_F(wideview, keepsthenearfacesofapointlitmodel) {
  // A floor 100 below the eye, 600 wide, in strips from behind the eye to 1200 ahead. The nearest
  // crosses the near distance and fills every row below its far edge, 240 + 100 x 512 / 300.
  std::vector<testface> strips;
  for (const auto& [from, to] : {std::pair(-100.0F, 300.0F), {300, 600}, {600, 900}, {900, 1200}}) {
    strips.push_back({{{{-300, 100, from}, {300, 100, from}, {300, 100, to}}}});
    strips.push_back({{{{-300, 100, from}, {300, 100, to}, {-300, 100, to}}}});
  }
  model floor = litmodel(strips);
  floor.renderflags = RF_POINTLIGHTS;
  constexpr int nearrows = 411;
  const auto grey = [](uint32_t pixel) { return (pixel & rgbmask) == 0x808080; };

  EXPECT_EQ(show(floor), 9);
  EXPECT_TRUE(std::ranges::all_of(rowsfrom(nearrows), grey));
  const auto plain = pixels;

  // A light that reaches nothing changes nothing.
  addlight({0, -100000, 0}, 1);
  EXPECT_EQ(show(floor), 9);
  EXPECT_EQ(pixels, plain);

  // One that reaches every strip lights those that are whole, and leaves the cut strip as it was.
  context.lightcount = 0;
  addlight({0, 0, 600}, 1e9F);
  EXPECT_EQ(show(floor), 9);
  EXPECT_TRUE(std::ranges::all_of(rowsfrom(nearrows), grey));
  EXPECT_NE(rgbat(320, 300), 0x808080U);
  EXPECT_NE(rgbat(320, 300), 0U);
}

// A floor 150 below the eye, from behind it to 3,000 ahead, in quads between `edges`; rows 296,
// 289, 285 and 479 show depths 1,371, 1,567, 1,707 and 321. In fog the part of a face before the
// near distance is fogged as the rest of it is.
TEST_F(wideview, fogsthefacesthatcrossthenear) {
  constexpr uint32_t floorcolour = 0xFFFCFCFC;
  constexpr uint32_t fogcolour = 0x405060;
  const auto floor = [&](const std::vector<float>& edges) {
    std::vector<testface> faces;
    for (size_t i = 1; i < edges.size(); ++i) {
      const float from = edges[i - 1];
      const float to = edges[i];
      faces.push_back({{{{-2000, 150, from}, {2000, 150, from}, {2000, 150, to}}}, floorcolour});
      faces.push_back({{{{-2000, 150, from}, {2000, 150, to}, {-2000, 150, to}}}, floorcolour});
    }
    return litmodel(faces);
  };
  // A share `weight` of 256ths of the fog, by byte.
  const auto fogged = [](uint32_t colour, int weight) {
    uint32_t result = 0;
    for (const int shift : {0, 8, 16}) {
      const uint32_t c = colour >> shift & 255;
      const uint32_t f = fogcolour >> shift & 255;
      result |= ((f * weight >> 8) + (c * (255 - weight) >> 8)) << shift;
    }
    return result;
  };
  const auto near = [](uint32_t a, uint32_t b) {
    for (const int shift : {0, 8, 16}) {
      if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 3) return false;
    }
    return true;
  };
  const int rows[] = {296, 289, 285, 479};
  addtexture(1, 0xFFFFFFFF);
  ateachwidth([&] {
    context.far = 1500;
    context.setdepthfog(fogcolour, true);
    context.leaveheightfog();

    // By depth, the cut leaves the fog factor 255 at the near distance, row 240 + 150 x 512 / 50,
    // and the far corners have 16, at row 240 + 150 x 512 / 3,000; in between the fogged colours
    // of those two go evenly down the screen.
    std::vector<uint32_t> fine;
    show(floor({-200, 50, 400, 800, 1200, 1500, 3000}));
    for (const int y : rows) fine.push_back(rgbat(320, y));  // the last is of a cut quad
    EXPECT_EQ(fine[1], fogged(floorcolour, 255));
    EXPECT_EQ(fine[2], fogged(floorcolour, 255));
    show(floor({-200, 3000}));
    const float cutrow = 240 + 150 * 512 / 50.0F;
    const float farrow = 240 + 150 * 512 / 3000.0F;
    for (int i = 0; i < 4; ++i) {
      const float share = (float(rows[i]) - farrow) / (cutrow - farrow);
      uint32_t expected = 0;
      for (const int shift : {0, 8, 16}) {
        const float from = float(fogged(floorcolour, 255) >> shift & 255);
        const float to = float(fogged(floorcolour, 16) >> shift & 255);
        expected |= uint32_t(from + (to - from) * share) << shift;
      }
      EXPECT_TRUE(near(rgbat(320, rows[i]), expected))
          << std::hex << rgbat(320, rows[i]) << " " << expected << " row " << std::dec << rows[i];
    }
    EXPECT_TRUE(near(rgbat(320, rows[1]), fine[1])) << std::hex << rgbat(320, rows[1]);
    EXPECT_TRUE(near(rgbat(320, rows[2]), fine[2])) << std::hex << rgbat(320, rows[2]);

    // By height every corner, cut or not, has 255 - (150 - 50).
    context.enterheightfog(-50, fogcolour);
    show(floor({-200, 50, 400, 800, 1200, 1500, 3000}));
    const auto finepixels = pixels;
    show(floor({-200, 3000}));
    for (const int y : {296, 289, 285, 400, 479}) {
      EXPECT_EQ(rgbat(320, y), fogged(floorcolour, 271 - 155)) << y;
    }
    EXPECT_EQ(pixels, finepixels);

    // A textured face takes the factor of the cut's depth, 255, halved in the alpha byte.
    context.leaveheightfog();
    show(litmodel({{{{{0, 150, -100}, {40, 150, 1400}, {-40, 150, 1400}}}, floorcolour, 1}}));
    EXPECT_EQ(lastcolours(), (percorner<uint32_t>{0x7FFCFCFC, 0x32FCFCFC, 0x32FCFCFC}));

    // By height the cut takes the factor of its own height, however deep in the fog the corner
    // behind it lies: a tenth of the way from 350 below the top to 2,050 above it, 255 - 110.
    context.enterheightfog(-50, fogcolour);
    show(litmodel({{{{{0, 400, -100}, {40, -2000, 1400}, {-40, -2000, 1400}}}, floorcolour, 1}}));
    const percorner<uint32_t> slope = lastcolours();
    EXPECT_EQ((percorner<uint32_t>{slope[0] >> 24, slope[1] >> 24, slope[2] >> 24}),
              (percorner<uint32_t>{145 / 2, 255 / 2, 255 / 2}));
    context.leaveheightfog();
  });
}

// A cube of 80 with its least corner at `corner`, each face turned outward.
model cube(stage& on, intvector corner) {
  modelbuilder parts;
  for (int i = 0; i < 8; ++i) {
    parts.vertex(
        {corner[0] + (i & 1) * 80, corner[1] + (i >> 1 & 1) * 80, corner[2] + (i >> 2) * 80});
  }
  for (const auto [a, b, c, d] : {std::array{0, 2, 3, 1},
                                  {4, 5, 7, 6},
                                  {0, 4, 6, 2},
                                  {1, 3, 7, 5},
                                  {0, 1, 5, 4},
                                  {2, 6, 7, 3}}) {
    parts.face(a, b, c).face(a, c, d);
  }
  return parts.build(on);
}

TEST_F(wideview, drawsamodelthatanedithasmovedoutofitsbounds) {
  const matrix ahead{.translation{0, 0, 700}};
  const matrix lying{.row1{0, 0, 1}, .row2{0, 1, 0}, .translation{0, 0, 700}};
  const struct {
    intvector corner;
    matrix placement;
    void (*edit)(model&);
  } cases[] = {
      {{-40, -40, -40},
       ahead,
       [](model& mesh) {
         translate(mesh, {0, 0, 300});
       }},
      {{-40, -80, -40}, ahead, [](model& mesh) { rotatexnormals(mesh, 4096); }},
      {{-40, -40, -40},
       lying,
       [](model& mesh) {
         translate(mesh, {0, -100, 0});
       }},
      {{0, 100, -40}, lying, [](model& mesh) { rotateznormals(mesh, 4096); }},
  };
  const auto shape = [&] {
    std::vector<bool> shown;
    for (const uint32_t pixel : pixels) shown.push_back((pixel & rgbmask) != 0);
    return shown;
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    ateachwidth([&] {
      // Its bounds are found after the edit.
      model fresh = cube(*this, each.corner);
      each.edit(fresh);
      const int triangles = show(fresh, {each.placement});
      const auto expected = shape();
      ASSERT_GT(std::ranges::count(expected, true), 1000);

      model stale = cube(*this, each.corner);
      show(stale, {each.placement});
      each.edit(stale);
      EXPECT_EQ(show(stale, {each.placement}), triangles);
      EXPECT_EQ(shape(), expected);
    });
  }
}

TEST_F(wideview, drawsamodelthatanedithasmovedtoadepthwherefloatsstepby2) {
  // A flat panel of 200 x 200 in a parallel view, moved 1000 along its axis to a depth of
  // 16777218, or to -16777218 where the near distance lets it be seen. Three equal depths there
  // sum to a multiple of 4 and the third rounds up, so that the mean lies a step of 2 farther, or
  // nearer, than the panel itself. A particle 2 nearer than the panel widens the depths it is
  // sorted by; in the panel with priorities, faces of 10 and 11 go by their depth, before it.
  constexpr float depth = 16777218;
  constexpr float moved = 1000;
  const struct {
    float sign;
    bool prioritised;
    bool particle;
  } cases[] = {{1, false, false}, {1, false, true}, {1, true, true}, {-1, false, false}};
  context.far = 0x1p30F;
  const auto panel = [&](bool prioritised) {
    modelbuilder parts;
    parts.quad(-100, -100, 100, 100, 0);
    if (prioritised) parts.priorities = {10, 11};
    return parts.build(*this);
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    context.near = each.sign > 0 ? 50 : -0x1p25F;
    static_cast<matrix&>(camera) = {.translation{0, 0, each.sign * (depth - moved)}};
    // The camera's translation carries it to its depth, which a particle's place cannot reach.
    const float particle = moved - 2;
    loadparticles({{.position{0, 0, particle}, .width = int(8 * (depth - 2) / particle)}});
    const drawrequest request{.divisor = 512, .withparticles = each.particle};
    ateachwidth([&] {
      model mesh = panel(each.prioritised);
      show(mesh, request);
      translate(mesh, {0, 0, int32_t(each.sign * moved)});
      const int triangles = show(mesh, request);
      const auto drawn = pixels;

      // Its bounds found where it now lies.
      relight(mesh);
      EXPECT_EQ(show(mesh, request), triangles);
      ASSERT_EQ(painted(), (edges{220, 140, 420, 340}));
      if (each.particle) {
        EXPECT_EQ(rgbat(320, 240), 0xFFFFFFU);
      }
      EXPECT_EQ(drawn, pixels);
    });
  }
}

TEST_F(wideview, cullsbythenearestdepthwhentheclipleavesoutthecentre) {
  // Walls 1000 long and 120 across, facing the eye at the origin, from a depth of 500 to 1500;
  // each is seen 400 off the axis of view, and the clip takes in only the side on which it lies.
  context.centrex = 320;
  context.centrey = 240;
  context.scalex = context.scaley = 256;
  const auto along = [](vector3 a, vector3 b, vector3 c, vector3 d) {
    return std::vector<testface>{{{{a, b, c}}, red}, {{{a, c, d}}, red}};
  };
  const struct {
    std::vector<testface> wall;
    vector3 place;
    cliprect clip;
    long pixels;  // of the clip, or 0 for any
  } cases[] = {
      {along({0, -60, -500}, {0, -60, 500}, {0, 60, 500}, {0, 60, -500}),
       {400, 0, 1000},
       {480, 0, 640, 480},
       2487},
      {along({0, -60, -500}, {0, 60, -500}, {0, 60, 500}, {0, -60, 500}),
       {-400, 0, 1000},
       {0, 0, 160, 480},
       0},
      {along({-60, 0, -500}, {60, 0, -500}, {60, 0, 500}, {-60, 0, 500}),
       {0, 400, 1000},
       {0, 400, 640, 480},
       0},
      {along({-60, 0, -500}, {-60, 0, 500}, {60, 0, 500}, {60, 0, -500}),
       {0, -400, 1000},
       {0, 0, 640, 80},
       0},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    model wall = litmodel(each.wall);
    context.setclip({0, 0, 640, 480});
    show(wall, {{.translation = each.place}});
    const auto whole = pixels;
    const auto inside = [&](const std::vector<uint32_t>& from) {
      std::vector<uint32_t> kept;
      for (int y = each.clip.top; y < each.clip.bottom; ++y) {
        for (int x = each.clip.left; x < each.clip.right; ++x) kept.push_back(from[y * 640 + x]);
      }
      return kept;
    };
    const auto seen = [](const std::vector<uint32_t>& kept) {
      return std::ranges::count_if(kept, [](uint32_t pixel) { return (pixel & rgbmask) != 0; });
    };
    ASSERT_GT(seen(inside(whole)), 1000);
    if (each.pixels != 0) {
      EXPECT_EQ(seen(inside(whole)), each.pixels);
    }

    context.setclip(each.clip);
    ateachwidth([&] {
      modeldrawcount = 0;
      show(wall, {{.translation = each.place}});
      EXPECT_EQ(modeldrawcount, 1U);
      EXPECT_EQ(inside(pixels), inside(whole));
    });
  }
}

// A square of 100 x 100 about the axis of view, slanted so that its depth runs from `left`, at
// x = -50, to `right`.
std::vector<testface> slantedsquare(float left, float right, uint32_t colour, uint16_t texture) {
  const auto at = [=](float x, float y) {
    return vector3{x, y, left + (x + 50) * (right - left) / 100};
  };
  return {{{{at(50, -50), at(-50, -50), at(-50, 50)}}, colour, texture},
          {{{at(50, -50), at(-50, 50), at(50, 50)}}, colour, texture}};
}

TEST_F(wideview, drawsafixeddivisorasaparallelview) {
  // At the divisor of 400 a unit is 512 / 400 = 1.28 pixels at any depth.
  constexpr int32_t divisor = 400;
  model card = litmodel({{{{{20, -20, 0}, {-20, -20, 0}, {-20, 20, 0}}}, red},
                         {{{{20, -20, 0}, {-20, 20, 0}, {20, 20, 0}}}, red}});
  const std::pair<vector3, edges> cards[] = {
      // From 320 + 80 x 1.28 to 320 + 120 x 1.28, and 240 -+ 20 x 1.28.
      {{100, 0, 400}, {422, 214, 474, 266}},
      {{100, 0, 200}, {422, 214, 474, 266}},
      {{100, 0, 100}, {422, 214, 474, 266}},
      {{100, 0, 60}, {422, 214, 474, 266}},
      {{-100, 0, 60}, {166, 214, 218, 266}},
      {{0, 150, 60}, {294, 406, 346, 458}},
      // Its left side at 320 + 249 x 1.28 = 638.72, and at 640: off the clip.
      {{269, 0, 100}, {639, 214, 640, 266}},
      {{270, 0, 100}, {}}};
  for (const auto& [place, expected] : cards) {
    modeldrawcount = 0;
    show(card, {.placement = {.translation = place}, .divisor = divisor});
    EXPECT_EQ(painted(), expected) << place.x << ", " << place.z;
    EXPECT_EQ(modeldrawcount, expected == edges{} ? 0U : 1U) << place.x << ", " << place.z;
  }

  // Through the near distance of 50 at x = -12.5, which is 320 - 16.
  EXPECT_EQ(show(litmodel(slantedsquare(20, 100, red, notexture)), {.divisor = divisor}), 3);
  EXPECT_EQ(painted(), (edges{304, 176, 384, 304}));
}

TEST_F(wideview, showsthefrontsofthefacesofaparallelviewthatcrossthenear) {
  // Steep enough that the eye lies behind its plane, z = 5x - 60, yet it turns its front to a view
  // along the axis, as the winding of its corners on the screen tells. Cut at x = 22, 320 + 28.16.
  const percorner<vector3> lower{{{30, -50, 90}, {10, -50, -10}, {10, 50, -10}}};
  const percorner<vector3> upper{{{30, -50, 90}, {10, 50, -10}, {30, 50, 90}}};
  model front = litmodel({{lower, red}, {upper, red}});
  model back = litmodel({{reversed(lower), red}, {reversed(upper), red}});
  const struct {
    model& mesh;
    int32_t divisor;
    edges expected;
  } cases[] = {
      {front, 400, {348, 176, 358, 304}},
      {back, 400, {}},
      // The eye at the origin sees the other side: from 320 + 30 x 512 / 90 to 320 + 22 x 512 / 50.
      {front, perspective, {}},
      {back, perspective, {491, 0, 545, 480}},
  };
  for (const auto& each : cases) {
    show(each.mesh, {.divisor = each.divisor});
    EXPECT_EQ(painted(), each.expected) << &each - cases;
  }
}

TEST_F(wideview, mapstexturesevenlyinaparallelview) {
  // Checks of 16 x 16 texels over the square, which the divisor shows 128 pixels wide, at 256 to
  // 384 across and 176 to 304 down: a check to 16 pixels.
  std::vector<uint32_t> checks(size_t(texturesize) * texturesize);
  for (int y = 0; y < texturesize; ++y) {
    for (int x = 0; x < texturesize; ++x) {
      checks[size_t(y) * texturesize + x] = ((x ^ y) & 16) != 0 ? 0xFFFF0000 : 0xFF0000FF;
    }
  }
  context.textures()->store(1, {.opaque = true}, checks);
  const auto evenlyedged = [](const std::vector<int>& found, int first, int last) {
    bool even = std::ssize(found) == (last - first) / 16 + 1;
    for (size_t i = 0; even && i < found.size(); ++i) {
      even = std::abs(found[i] - (first + 16 * int(i))) <= 1;
    }
    return even;
  };
  // Texels are filtered, so an edge is where red gives way to blue or blue to red.
  const auto edgesalong = [](auto colourat, int from, int to) {
    const auto isred = [&](int i) { return redof(colourat(i)) > blueof(colourat(i)); };
    std::vector<int> found;
    for (int i = from + 1; i < to; ++i) {
      if (isred(i) != isred(i - 1)) found.push_back(i);
    }
    return found;
  };
  // Rows and columns that keep a pixel's distance from the edges of the checks.
  const auto amid = [](int at) { return (at - 256) % 16 > 1 && (at - 256) % 16 < 14; };

  for (const auto& [near, far, left, firstedge] :
       {std::tuple(60, 160, 256, 272), {20, 100, 304, 320}}) {
    model square = litmodel(slantedsquare(float(near), float(far), 0xFFFFFFFF, 1));
    for (int corner = 0; corner < 3; ++corner) {
      for (int face = 0; face < 2; ++face) {
        const vector4 point = square.positions[3 * face + corner];
        // A texel to a pixel once the clamped filler's units replace those of the wrap fillers.
        const float scale = 163.84F * (texturesize * wrapunits) / lasttexel;
        square.texcoords[corner][face] = {(point.x + 50) * scale, (point.y + 50) * scale};
      }
    }
    ateachwidth([&] {
      show(square, {.divisor = 400});
      ASSERT_EQ(painted(), (edges{left, 176, 384, 304}));
      for (int y = 176; y < 304; ++y) {
        if (!amid(y)) continue;
        const auto found = edgesalong([&](int x) { return rgbat(x, y); }, left, 384);
        EXPECT_TRUE(evenlyedged(found, firstedge, 368)) << "row " << y << " from " << near;
      }
      for (int x = left; x < 384; ++x) {
        if (!amid(x)) continue;
        const auto found = edgesalong([&](int y) { return rgbat(x, y); }, 176, 304);
        EXPECT_TRUE(evenlyedged(found, 192, 288)) << "column " << x << " from " << near;
      }
    });
  }
}

// A square of 256 across whose texture runs once over it, from its top-left corner, and which
// leans back from `bottom` to `top` in depth. At 512 a texel is 2 pixels.
struct texturedsquare : wideview {
  enum : uint16_t { clamping = 1, repeating, repeatingu, repeatingv };

  texturedsquare() {
    context.setlight(0xFFFFFF, 0.5F, 0.25F, {0, 0, 1});
    context.lightambient = 1;
  }

  void storetexture(uint16_t id, textureinfo info, auto texelat) {
    std::vector<uint32_t> texels(size_t(texturesize) * texturesize);
    for (int y = 0; y < texturesize; ++y) {
      for (int x = 0; x < texturesize; ++x) texels[size_t(y) * texturesize + x] = texelat(x, y);
    }
    info.opaque = true;
    context.textures()->store(id, info, texels);
    context.findtexture(id);
  }

  model square(uint16_t texture, uint8_t transparency, float top = 512, float bottom = 512) {
    modelbuilder parts;
    parts.vertex({-128, -128, int(top)});
    parts.vertex({-128, 128, int(bottom)});
    parts.vertex({128, 128, int(bottom)});
    parts.vertex({128, -128, int(top)});
    parts.face(0, 1, 2, 0x70).face(0, 2, 3, 0x70);
    parts.textures = {texture, texture};
    parts.transparencies = {transparency, transparency};
    parts.mappings = {0, 0};
    static constexpr uint8_t plane = 0;
    static constexpr std::array<uint16_t, 3> pmn{0, 3, 1};  // u along the top, v down the left
    parts.settings.mappings = {
        .count = 1,
        .types = std::span(&plane, 1),
        .pmn = {std::span(&pmn[0], 1), std::span(&pmn[1], 1), std::span(&pmn[2], 1)}};
    return parts.build(*this);
  }

  // Where the point of the square at (u, v) of its texture falls on the target.
  static std::pair<int, int> pixelat(float u, float v, float top, float bottom) {
    const float depth = top + (bottom - top) * v;
    return {int(320 + (256 * u - 128) * 512 / depth), int(240 + (256 * v - 128) * 512 / depth)};
  }
};

// Red, green, blue or yellow, by the channels that are lit.
char hue(uint32_t colour) {
  const bool r = redof(colour) > 0x60;
  const bool g = greenof(colour) > 0x60;
  const bool b = blueof(colour) > 0x60;
  if (r && g && !b) return 'y';
  if (r + g + b != 1) return '?';
  return r ? 'r' : g ? 'g' : 'b';
}

TEST_F(texturedsquare, showsaclampedtextureatonescalewhateverfillerdrawsit) {
  const auto quadrants = [](int x, int y) {
    constexpr uint32_t colours[2][2] = {{0xFFFF0000, 0xFF0000FF}, {0xFF00FF00, 0xFFFFFF00}};
    return colours[y / 64][x / 64];
  };
  storetexture(clamping, {}, quadrants);
  storetexture(repeating, {.repeatu = true, .repeatv = true}, quadrants);

  const struct {
    const char* name;
    uint16_t built;
    uint8_t transparency;
    std::function<void(model&)> change;
  } changes[] = {
      {"clamped", clamping, 0, [](model&) {}},
      {"faded a step", clamping, 0,
       [](model& m) {
         transform(m, {steptype::transparency, {1, 0, 0}});
       }},
      {"faded, then opaque", clamping, 8,
       [](model& m) {
         transform(m, {steptype::transparency, {-1, 0, 0}});
       }},
      {"retextured to repeat", clamping, 0, [](model& m) { retexture(m, clamping, repeating); }},
      {"retextured to clamp", repeating, 0, [](model& m) { retexture(m, repeating, clamping); }},
  };
  // The leaning square reaches 10 before the near distance, where it is cut.
  const struct {
    const char* name;
    float top, bottom;
    std::function<void(model&)> prepare;
  } drawers[] = {
      {"plain", 512, 512, [](model&) {}},
      {"fogged", 512, 512, [this](model&) { context.far = 700; }},
      {"point-lit", 512, 512,
       [this](model& m) {
         m.renderflags |= RF_POINTLIGHTS;
         addlight({0, 0, 400}, 1000);
       }},
      {"cut at the near distance", 700, 40, [](model&) {}},
  };
  ateachwidth([&] {
    for (const auto& [drawer, top, bottom, prepare] : drawers) {
      for (const auto& [name, built, transparency, change] : changes) {
        SCOPED_TRACE(std::string(drawer) + ", " + name);
        context.far = 3500;
        context.lightcount = 0;
        model mesh = square(built, transparency, top, bottom);
        prepare(mesh);
        change(mesh);
        show(mesh);
        std::string seen;
        for (const auto& [u, v] :
             {std::pair(.25F, .25F), {.75F, .25F}, {.25F, .75F}, {.75F, .75F}}) {
          const auto [x, y] = pixelat(u, v, top, bottom);
          seen += hue(rgbat(x, y));
        }
        EXPECT_EQ(seen, "rbgy");
      }
    }
  });
}

TEST_F(texturedsquare, scrollsatonespeedwhateverfillerdrawsit) {
  // Red on the left half of the texture and blue on the right; u scrolls a texel each tick.
  const auto halves = [](int x, int) { return x < 64 ? 0xFFFF0000U : 0xFF0000FFU; };
  const struct {
    const char* name;
    uint16_t id;
    textureinfo info;
  } textures[] = {
      {"repeating", repeating, {.uspeed = 1, .repeatu = true, .repeatv = true}},
      {"repeating along u", repeatingu, {.uspeed = 1, .repeatu = true}},
      {"repeating along v", repeatingv, {.uspeed = 1, .repeatv = true}},
      {"clamped", clamping, {.uspeed = 1}},
  };
  // Where red gives way to blue along the row through the square's middle.
  const auto edge = [&] {
    for (int x = 193; x < 448; ++x) {
      if (redof(at(x, 240)) < blueof(at(x, 240)) && redof(at(x - 1, 240)) > blueof(at(x - 1, 240)))
        return x;
    }
    return 0;
  };
  ateachwidth([&] {
    for (const auto& [name, id, info] : textures) {
      SCOPED_TRACE(name);
      storetexture(id, info, halves);
      context.textures()->animate(0);
      model mesh = square(id, 0);
      show(mesh);
      const int still = edge();
      // In the middle, give or take the texel of the 128 that the clamped fillers leave out.
      EXPECT_NEAR(still, 320, 2);
      // Ten ticks move the texture ten texels, which is 20 pixels, to the left.
      context.textures()->animate(10 * 20);
      show(mesh);
      EXPECT_NEAR(edge(), still - 20, 1);
    }
  });
}

TEST_F(modeldraw, fogsbydepth) {
  addtexture(1, 0xFFFFFFFF);
  context.fogcolour = 0x0000FC;
  percorner<vector3> slope = card(3000);
  slope[1].z = 3400.7F;
  slope[2].z = 3490;
  EXPECT_EQ(show(litmodel({{slope, 0x80FF8040, 1}})), 1);
  EXPECT_EQ(lastcolours(), (percorner<uint32_t>{0x7FFF8040, 0x31FF8040, 0x08FF8040}));
  EXPECT_EQ(scratch.setup.fogcolour, 0x0000FCU);
  EXPECT_EQ(show(litmodel({{slope, 0xFFFF0000}})), 1);
  EXPECT_EQ(lastcolours(), (percorner<uint32_t>{0xEE000F, 0x5200A9, 0x0000FB}));

  // Only textured faces vanish in full fog, and only they are left alone where there is none.
  EXPECT_EQ(show(litmodel({{card(3490), red, 1}, {card(3490), red}})), 1);
  EXPECT_EQ(show(litmodel({{card(3245), 0xFFFF8040, 1}})), 1);
  EXPECT_EQ(lastcolours()[0], 0xFFFF8040);
  EXPECT_EQ(blueof(seen()), 0x3F);

  context.setdepthfog(0, false);
  show(litmodel({{card(3490), red}}));
  EXPECT_EQ(seen(), red);
}

TEST_F(modeldraw, fogsbyheightintheworld) {
  addtexture(1, 0xFFFFFFFF);
  context.enterheightfog(50, 0);
  camera.translate({0, -110, 0});
  show(litmodel({{card(512), 0, 1}}), {.placement = {.translation{0, 121.5F, 0}}});
  EXPECT_EQ(lastcolours(), (percorner<uint32_t>{105 / 2 << 24, 105 / 2 << 24, 63 / 2 << 24}));

  context.heightfoglevel = INT32_MAX;
  EXPECT_EQ(show(litmodel({{card(512), 0, 1}}), {.placement = {.translation{0, 121.5F, 0}}}), 0);
}

TEST_F(modeldraw, addspointlightsinitsownspace) {
  // The model is turned half round, and the light is 100 in front of its corner B.
  const matrix turned{.row0{-1, 0, 0}, .row2{0, 0, -1}, .translation{0, 0, 512}};
  const percorner<vector3> points{{{-100, 0, 0}, {0, 0, 0}, {0, 10, 0}}};
  addlight({0, 0, 412}, 100 * 100 * 128);
  addtexture(1, 0xFFFFFFFF, {.kind = 6});
  const auto cornerb = [&](uint32_t flags, uint16_t texture, uint8_t rendertype) {
    model mesh = litmodel({{points, 0xFF818181, texture, 0, rendertype}});
    mesh.renderflags = flags;
    EXPECT_EQ(show(mesh, {turned}), 1);
    return lastcolours()[1];
  };
  EXPECT_EQ(cornerb(RF_POINTLIGHTS, notexture, flatface), 0xFFC18181);
  EXPECT_EQ(cornerb(RF_POINTLIGHTS, notexture, smoothface), 0xFFC18181);
  EXPECT_EQ(lastcolours()[0], 0xFF978181);  // twice the square of the distance, at 45 degrees
  EXPECT_EQ(cornerb(RF_POINTLIGHTS, notexture, 3), 0xFF818181);
  EXPECT_EQ(cornerb(0, notexture, smoothface), 0xFF818181);
  EXPECT_EQ(cornerb(RF_POINTLIGHTS, 1, smoothface), 0xFF818181);
  context.far = 800;
  EXPECT_EQ(cornerb(RF_POINTLIGHTS, 1, smoothface), 0xFFC18181);
}

TEST_F(modeldraw, pointlightsafloorthattwomodelssharelightonasifitwereone) {
  // Two halves of a floor 10 below the eye meet at x = 0, under a light 60 above the seam.
  const auto half = [&](int left, int right) {
    modelbuilder parts;
    for (const int z : {300, 500, 700}) parts.vertex({left, 10, z}), parts.vertex({right, 10, z});
    parts.face(0, 1, 3).face(0, 3, 2).face(2, 3, 5).face(2, 5, 4);
    parts.settings.renderflags = RF_POINTLIGHTS;
    return parts.build(*this);
  };
  const auto drawfloor = [&](bool shared) {
    model left = half(-60, 0);
    model right = half(0, 60);
    if (shared) sharelight(left, right, {});
    clear();
    draw(left, scratch, {});
    draw(right, scratch, {});
    return pixels;
  };
  context.setlight(0xFFFFFF, 0.5F, 0.25F, {0, 1, 0});
  ateachwidth([&] {
    context.lightcount = 0;
    const auto unlit = drawfloor(false);
    addlight({0, -50, 500}, 60 * 60 * 128);
    const auto apart = drawfloor(false);
    ASSERT_NE(apart, unlit);
    // The floor is flat, so its shared normals are its own.
    const auto shared = drawfloor(true);
    const auto reddest = [](const std::vector<uint32_t>& image) {
      return std::ranges::max(image, {}, [](uint32_t pixel) { return redof(pixel); }) & rgbmask;
    };
    EXPECT_EQ(reddest(shared), reddest(apart));
    EXPECT_TRUE(shared == apart);
  });
}

TEST_F(modeldraw, fadesafaceoftexelalphabyitstransparencynow) {
  context.textures()->store(1, {.texelalpha = true},
                            std::vector(size_t(texturesize) * texturesize, 0x80C0C0C0U));
  context.findtexture(1);
  context.setlight(0xFFFFFF, 0.5F, 0.25F, {0, 0, 1});
  context.lightambient = 1;
  const auto built = [&](uint8_t transparency) {
    modelbuilder parts;
    parts.triangle({21, -21, 512}, {-21, -21, 512}, {-21, 21, 512}, 0x70);
    parts.textures = {1};
    parts.transparencies = {transparency};
    return parts.build(*this);
  };
  ateachwidth([&] {
    show(built(0));
    const uint32_t whole = seen();
    show(built(200));
    const uint32_t faded = seen();
    // Over black the face keeps its texels' share of the colour, and then 55 of 255 of that.
    ASSERT_NE(whole, 0U);
    EXPECT_NEAR(redof(faded), redof(whole) * 55 / 255, 1) << std::hex << whole << " " << faded;
    EXPECT_NEAR(greenof(faded), greenof(whole) * 55 / 255, 1);
    EXPECT_NEAR(blueof(faded), blueof(whole) * 55 / 255, 1);

    // Lit before the step, as a working model is after its first draw.
    model stepped = built(0);
    show(stepped);
    transform(stepped, {steptype::transparency, {25, 0, 0}});
    show(stepped);
    EXPECT_EQ(seen(), faded);

    // A copy that fades shares its template's lit colours, and the template does not fade.
    model original = built(0);
    model working(context, &pool);
    model storage(context, &pool);
    copy(original, working, storage, {.functionmask = FM_ANIMATE_TRANSPARENCY, .prepare = true});
    transform(working, {steptype::transparency, {25, 0, 0}});
    show(working);
    EXPECT_EQ(seen(), faded);
    show(original);
    EXPECT_EQ(seen(), whole);
  });
}

// In fog a face of texel alpha is as opaque as without, and only the fog factor fogs it: it looks
// as the same texels would on an opaque texture, or with constant alpha, and its holes as the
// target fogged alike.
TEST_F(modeldraw, keepsafaceoftexelalphaopaqueinfog) {
  const auto texels = [](uint32_t texel) {
    return std::vector(size_t(texturesize) * texturesize, texel);
  };
  enum : uint16_t { redalpha = 1, holes, opaquered, opaqueblue };
  for (const auto& [id, texel] : {std::pair(redalpha, 0xFFE02020U), {holes, 0x00E02020U}}) {
    context.textures()->store(id, {.texelalpha = true}, texels(texel));
    context.findtexture(id);
  }
  addtexture(opaquered, 0xFFE02020);
  addtexture(opaqueblue, 0xFF000000 | blue);
  context.far = 1500;
  context.setdepthfog(0x808080, true);
  const auto over = [&](float depth, uint16_t texture, uint8_t transparency = 0) {
    model mesh = litmodel({{card(depth), 0xFFFFFFFF, texture, transparency}});
    std::ranges::fill(pixels, blue);
    draw(mesh, scratch, {});
    return seen();
  };
  const auto near = [](uint32_t a, uint32_t b) {
    for (const int shift : {0, 8, 16}) {
      if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 2) return false;
    }
    return true;
  };
  ateachwidth([&] {
    // Depths before the fog, at its edge and inside it.
    for (const float depth : {1000.0F, 1250.0F, 1350.0F, 1480.0F}) {
      const uint32_t red = over(depth, opaquered);
      const uint32_t reddish = over(depth, redalpha);
      EXPECT_TRUE(near(reddish, red)) << std::hex << reddish << " " << red << " at " << depth;
      const uint32_t hole = over(depth, holes);
      const uint32_t backdrop = over(depth, opaqueblue);
      EXPECT_TRUE(near(hole, backdrop)) << std::hex << hole << " " << backdrop << " at " << depth;
      const uint32_t faded = over(depth, redalpha, 200);
      const uint32_t constant = over(depth, opaquered, 200);
      EXPECT_TRUE(near(faded, constant)) << std::hex << faded << " " << constant << " at " << depth;
    }
    EXPECT_EQ(over(1500, redalpha), blue);  // all fog: not drawn
  });
}

TEST_F(modeldraw, drawsaneffectoverorinplaceofitsface) {
  addtexture(1, 0xFF0000F0);
  addtexture(2, 0xFF000000, {.hidden = true});
  const modeleffect quad{0, 4, 3, 1, BM_REPLACE, PBM_NONE, false};
  modeleffect replacing = quad;
  replacing.replacesface = true;
  const struct {
    testface face;
    modeleffect effect;
    int triangles;
    int quadpixels;
  } cases[] = {{{card(512), red}, quad, 1, 48},
               {{card(512), red}, replacing, 0, 48},
               {{reversed(card(512))}, quad, 1, 48},
               {{card(512), red, 2}, quad, 0, 0},
               {{card(512), red, 2}, replacing, 0, 48},
               {{floorface, red}, replacing, 0, 192},
               {{floorface, red}, quad, 2, 192},
               {{moved(floorface, {0, 0, -300}), red}, replacing, 0, 0},
               {{card(3400), red}, replacing, 1, 0},
               {{card(50), red}, quad, 1, 0}};
  for (const auto& each : cases) {
    model mesh = litmodel({each.face});
    seteffects(mesh, {{0, 30, 30, 1, BM_REPLACE, PBM_NONE, true}, each.effect});
    EXPECT_EQ(show(mesh), each.triangles) << &each - cases;
    EXPECT_EQ(std::ranges::count_if(pixels, [](uint32_t p) { return (p & rgbmask) == blue; }),
              each.quadpixels)
        << &each - cases;
  }

  // The face's centre is 7 up and to the left of the target's.
  model mesh = litmodel({{card(512)}});
  seteffects(mesh, {replacing});
  mesh.effectparams[0] = {.colour = 0, .xscale = 2, .xoffset = 10.5F, .yoffset = 1.5F};
  context.setclip({10, 5, 60, 40});
  show(mesh);
  EXPECT_EQ(painted(), (edges{27, 15, 43, 21}));
  show(mesh, {.divisor = 1024});
  EXPECT_EQ(painted(), (edges{29, 20, 37, 22}));
  EXPECT_EQ(show(litmodel({{card(512)}})), 1);

  mesh.effects[0].blendmode = 3;
  EXPECT_THROW(show(mesh), IllegalArgumentException);

  // A divisor is applied as its reciprocal, and 41 times the float nearest 1 / 41 is below 1, so
  // half widths of 41 / 41 and 82 / 41 pixels come out as 0 and 1.
  mesh.effects[0].blendmode = BM_REPLACE;
  for (const auto& [dividend, expected] : {std::pair(41, edges{}), {82, {31, 5, 33, 40}}}) {
    mesh.effectparams[0] = {
        .colour = 0, .xscale = dividend / 4.0F / 512, .xoffset = 7, .yoffset = 7};
    show(mesh, {.divisor = 41});
    EXPECT_EQ(painted(), expected) << dividend;
  }
}

TEST_F(modeldraw, sortsparticlesamongitsfaces) {
  const auto covers = [&](model& mesh, float depth, uint8_t priority) {
    loadparticles(
        {{{0, 0, -3000}}, {.position = {-depth / 64, -depth / 64, depth}, .priority = priority}});
    show(mesh, {.withparticles = true});
    EXPECT_NE(seen(), 0U);
    return blueof(seen()) > 200;
  };
  model mesh = litmodel({{card(512), red}});
  EXPECT_TRUE(covers(mesh, 64, 0));
  EXPECT_TRUE(covers(mesh, 512, 0));
  EXPECT_FALSE(covers(mesh, 3200, 9));
  EXPECT_EQ(seen(), red);  // a far particle brings no fog

  mesh.facepriorities = pool.allocatearray<uint8_t>(1, 4);
  for (const float far : {3500.0F, 700.0F}) {
    context.far = far;
    EXPECT_FALSE(covers(mesh, 64, 3));
    EXPECT_TRUE(covers(mesh, 640, 5));
  }
}

TEST_F(modeldraw, goesonwhenatexturelookupmovesthepool) {
  model mesh = litmodel({{card(700), red, 1},
                         {floorface, green, 2},
                         {moved(card(600), {20, 0, 0}), blue, 3, 100},
                         {moved(card(500), {0, 20, 0}), green}});
  seteffects(mesh, {{3, 4, 3, 4, BM_ADDITIVE, PBM_NONE, false}});
  loadparticles({{.position = {10, 10, 550}, .texture = 5}});
  std::vector<allocatedmemory<uint8_t>> ballast;
  host.ontexture = [&](uint16_t id) {
    ballast.push_back(pool.allocatearray<uint8_t>(pool.capacity(), 0xEE));
    addtexture(id, 0xFF808080 + id * 20);
    return true;
  };
  EXPECT_EQ(show(mesh, {.withparticles = true}), 5);
  EXPECT_EQ(ballast.size(), 5U);
  const auto interrupted = pixels;
  show(mesh, {.withparticles = true});
  EXPECT_EQ(pixels, interrupted);
}

TEST_F(modeldraw, survivesanyplacementanddivisor) {
  addtexture(1, 0xFFFFFFFF);
  model mesh = litmodel({{floorface, red, 1}, {card(512)}});
  mesh.renderflags = RF_POINTLIGHTS;
  seteffects(mesh, {{1, 65535, 65535, 1, BM_REPLACE, PBM_NONE, false}});
  loadparticles({{{0, 0, 100}}});
  axis written{};
  for (int round = 0; round < 3; ++round) {
    for (const float wild : {0.0F, 1e-30F, -1e9F, 1e9F, 1e38F, INFINITY, NAN}) {
      for (const matrix& placement :
           {matrix{.row0{wild, 0, 0}}, matrix{.row1{1, wild, 1}}, matrix{.row2{0, wild, wild}},
            matrix{.translation{0, 0, wild}}}) {
        for (const int32_t divisor : {perspective, 0, 1, 400, INT32_MAX, INT32_MIN}) {
          ateachwidth([&] { EXPECT_LE(show(mesh, {placement, divisor, written, true}), 4); });
        }
      }
    }
    addlight({0, 0, 0}, 1e9F);
    if (round == 1) context.enterheightfog(INT32_MIN, 0);
  }
}

TEST_F(modeldraw, mergesintowhatonemodelofallfaceswoulddraw) {
  addtexture(1, 0xFFFF8080);
  addtexture(2, 0xFF8080FF);
  const testface faces[] = {{card(700), 0xF0F0F0, 1},
                            {moved(card(500), {9, 9, 0}), 0xF0F0F0, 2, 100},
                            {moved(card(600), {-9, 5, 0}), red},
                            {moved(card(650), {20, 0, 0}), green, notexture, 50},
                            {card(100), blue, notexture, 0, hiddenface}};
  model whole = litmodel({std::begin(faces), std::end(faces)});
  seteffects(whole, {{2, 4, 3, 2, BM_ADDITIVE, PBM_NONE, false},
                     {1, 2, 5, 1, BM_REPLACE, PBM_NONE, false}});
  whole.effectparams[1].xoffset = 12;
  EXPECT_EQ(show(whole), 4);
  const auto expected = pixels;

  model first = litmodel({faces[0], faces[2], faces[4]});
  seteffects(first, {{1, 4, 3, 2, BM_ADDITIVE, PBM_NONE, false}});
  first.transparencies.release();
  ++first.vertexcount;
  first.renderflags = RF_POINTLIGHTS;
  addlight({0, 0, 0}, 1e9F);
  model second = litmodel({faces[1], faces[3]});
  seteffects(second, {{0, 2, 5, 1, BM_REPLACE, PBM_NONE, false}});
  second.effectparams[0].xoffset = 12;
  second.rendertypes.release();
  model empty(context);

  const uint32_t before = allocatedbytes;
  EXPECT_EQ(show(merged({&first, &second, &empty})), 4);
  EXPECT_EQ(pixels, expected);
  EXPECT_EQ(allocatedbytes, before);
}

TEST_F(modeldraw, mergesprioritiesonlywheretheydiffer) {
  constexpr int perface = -1;
  const struct {
    std::vector<int> parts;
    std::vector<uint8_t> faces;
  } cases[] = {{{5, 5}, {}},         {{255, 255}, {}},         {{255, 5}, {}},
               {{5, 7}, {5, 7}},     {{5, 255}, {5, 10}},      {{255, 5, 0}, {10, 5, 0}},
               {{11, 44}, {11, 10}}, {{perface, 255}, {3, 10}}};
  for (const auto& each : cases) {
    std::vector<model> parts(each.parts.size(), post());
    std::vector<model*> group;
    for (const int priority : each.parts) {
      model& part = *group.emplace_back(&parts[group.size()]);
      part.modelpriority = uint8_t(priority);
      if (priority == perface) part.facepriorities = pool.allocatearray<uint8_t>(1, 3);
    }
    const model whole = merged(group);
    EXPECT_TRUE(std::ranges::equal(whole.facepriorities.span(), each.faces)) << &each - cases;
  }
}

TEST_F(modeldraw, refusesmorethanitcancount) {
  const auto refusal = [](auto&& attempt) -> std::string {
    try {
      attempt();
    } catch (const RuntimeException& failure) {
      return failure.message();
    }
    return "";
  };
  model mesh = litmodel({{card(512)}});
  const auto copies = [&](size_t count) {
    return refusal([&] { show(merged(std::vector(count, &mesh))); });
  };
  EXPECT_EQ(copies(16), "");
  EXPECT_EQ(copies(17), "numf invalid");
  EXPECT_EQ(copies(65536 + 1), "numf invalid");
  EXPECT_EQ(copies(65536 / 3 + 1), "nump invalid");
  ++mesh.vertexcount;
  EXPECT_EQ(copies(13), "nump invalid");
}

}  // namespace
}  // namespace tempera
