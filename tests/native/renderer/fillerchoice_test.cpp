/*
 * Each test lets a dispatch function pick the filler for a triangle and compares the pixels with
 * those that plainfill draws with the filler of the expected name. The expected setup also carries
 * the texture limits and weights that the dispatch should have set, so a wrong choice or a wrong
 * limit shows up as different pixels. The fixture holds one triangle with its textures and shadow
 * cells, and the tests vary only flags and settings.
 */
#include "renderer/fillerchoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rasterizer/plainfiller.h"
#include "support/stage.h"

namespace tempera {
namespace {

// A triangle that comes out differently from every filler and with any other limits or weights.
class FillerChoice : public testing::Test {
 protected:
  FillerChoice() {
    std::mt19937 random(1);
    // A quarter of the texels are holes, so fillers that skip them differ from those that don't.
    for (uint32_t& texel : texels) texel = random() % 4 == 0 ? 0 : uint32_t(random());
    for (uint8_t& cell : cells) cell = uint8_t(random());
    triangle.corners = {{{2, 2, 1, 0x60C08040, -9000, -9000},
                         {9, 45, 1, 0x50408060, 0, 30000},
                         {60, 9, 1, 0x70804080, 30000, 0}}};
    triangle.textures = {
        {{texels.data(), 300, {}}, {&texels[64], 400, {}}, {&texels[128], 500, {}}}};
    triangle.texmin = {5000, 5000};  // left by an earlier triangle
    triangle.texmax = {6000, 6000};
    triangle.shadow = {cells, 3};
  }

  // An empty name stands for no filler.
  void expectchoice(const std::string& name, const trianglesetup& expectedsetup, auto choose) {
    // Both images start from the same colour that isn't 0, so blending and adding leave a visible
    // trace. The copy has to be taken before anything is drawn.
    std::ranges::fill(s.pixels, 0x80406080);
    std::vector<uint32_t> expected = s.pixels;
    if (!name.empty()) plainfill(name, expectedsetup, {expected.data(), 64, 48, 64});
    // Reset after plainfill, so that only the chosen dispatch is counted. It counts one triangle
    // even when nothing is drawn.
    trianglecount = 0;
    // A copy, because the dispatch writes its limits and weights into the setup and the next
    // example needs the stale ones again.
    trianglesetup setup = triangle;
    choose(setup);
    EXPECT_TRUE(s.pixels == expected) << name;
    EXPECT_EQ(trianglecount, 1U) << name;
  }

  stage s{64, 48};
  std::vector<uint32_t> texels = std::vector<uint32_t>(size_t(texturesize + 1) * texturepitch);
  std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(16) * shadowpatch::pitch);
  trianglesetup triangle;
};

TEST_F(FillerChoice, Faces) {
  enum flag { opaque = 1, texelalpha = 2, u = 4, v = 8, translucent = 16, fog = 32 };
  struct example {
    int flags;
    uint8_t kind;
    int32_t combine;
    std::string stages;
  };
  // For opaque faces without transparency, repeating in both directions gives wrap, in one gives
  // axis and in neither gives clamp. Combines 3 and 4 drop the fog where they add or subtract, as
  // in the row with fog, kind 6 and combine 3. Combine -1 still draws a wrapped face, but not a
  // clamped one.
  const example examples[] = {
      {0, 0, 0, "wrap_key"},
      {fog, 3, 1, "wrap_key_fog"},
      {fog, 6, 3, "wrap_key_add"},
      {0, 10, 4, "wrap_key_sub"},
      {0, 0, 5, ""},
      {texelalpha, 0, 5, "wrap_texalpha"},
      {translucent | fog, 0, 3, "wrap_texalpha_fog"},
      {translucent | opaque, 0, 2, "wrap_alpha"},
      {translucent | fog, 1, 0, "wrap_alpha_fog"},
      {translucent | opaque, 0, 3, "wrap_alpha_add"},
      {translucent | texelalpha, 2, 4, "wrap_alpha_sub"},
      {opaque | u | v, 0, -1, "wrap"},
      {u | v | fog, 7, 3, "wrap_fog"},
      {opaque | texelalpha, 0, 0, "clamp"},
      {fog, 8, 0, "clamp_fog"},
      {0, 9, 3, "clamp_add"},
      {opaque | fog, 0, 4, "clamp_sub"},
      {opaque, 0, -1, ""},
      {opaque | u, 0, 0, "axis"},
      {opaque | v | fog, 0, 0, "axis_fog"},
      {opaque | v, 0, 3, "axis_add"},
      {opaque | u, 0, 4, "axis_sub"},
  };
  for (const example& e : examples) {
    const auto has = [&](flag f) { return (e.flags & f) != 0; };
    textureinfo info{};
    info.opaque = has(opaque);
    info.texelalpha = has(texelalpha);
    info.kind = e.kind;
    info.combine = e.combine;
    info.repeatu = has(u);
    info.repeatv = has(v);
    const uint8_t transparency = has(translucent) ? 200 : 0;

    trianglesetup expected = triangle;
    // A direction that repeats has its limits opened to the widest range. The others run from 0 to
    // 0x3F80, in place of the 5000 and 6000 left in the setup.
    expected.texmin = {int16_t(has(u) ? -32767 : 0), int16_t(has(v) ? -32767 : 0)};
    expected.texmax = {int16_t(has(u) ? 32767 : 0x3F80), int16_t(has(v) ? 32767 : 0x3F80)};
    // A transparency of 200 keeps 200 parts of the pixel and takes 255 - 200 = 55 of the face.
    expected.destweight = 200 * 256;
    expected.sourceweight = 55 * 256;
    expectchoice(e.stages.empty() ? "" : "texturedtriangle_" + e.stages, expected,
                 [&](trianglesetup& setup) { facedispatch(setup, info, transparency, has(fog)); });
    // With no filler there is no name to compare facewraps() with.
    if (e.stages.empty()) continue;
    EXPECT_EQ(facewraps(info, transparency), e.stages.starts_with("wrap")) << e.stages;
  }
}

TEST_F(FillerChoice, UntexturedFaces) {
  trianglesetup expected = triangle;
  // The smallest transparency above 0 already blends, with 1 part of the pixel to 254 of the face.
  expected.destweight = 1 * 256;
  expected.sourceweight = 254 * 256;
  expectchoice("gouraudtriangle", expected, [](auto& setup) { facedispatch_untextured(setup, 0); });
  expectchoice("gouraudtriangle_alpha", expected,
               [](auto& setup) { facedispatch_untextured(setup, 1); });
}

TEST_F(FillerChoice, Ground) {
  // Set before the copy, so both setups carry the same weights, since the ground dispatch is told
  // only whether to blend.
  setalphaweights(triangle, 100);
  trianglesetup expected = triangle;
  expected.texmin = {0, 0};
  expected.texmax = {0x3F80, 0x3F80};
  for (int flags = 0; flags < 8; ++flags) {
    const groundstages stages{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
    const std::string alpha = stages.alpha ? "_alpha" : "";
    const std::string rest =
        std::string(stages.fog ? "_fog" : "") + (stages.shadow ? "_shadow" : "");
    const auto expect = [&](std::string name, auto member) {
      // Builds names such as texturedtriangle_clamp_alpha_fog_shadow. The tritexture names are
      // passed without the alpha part, so that flag must make no difference to them.
      expectchoice(name += rest, expected, [&](auto& setup) { member(setup, stages); });
    };
    expect("texturedtriangle_clamp" + alpha, rasterizerdispatch_clamp);
    expect("texturedtriangle_remap" + alpha, rasterizerdispatch_remap);
    expect("tritexturetriangle_clamp", rasterizerdispatch_triclamp);
    expect("tritexturetriangle_remap", rasterizerdispatch_triremap);
  }
}

TEST_F(FillerChoice, FogColours) {
  triangle.corners[1].colour = 0x80FF8040;
  setvertexcolours(triangle, {255, 101, 16});
  // The fog is halved into the top byte, replacing what was there: 255 gives 0x7F and 101 gives
  // 0x32.
  EXPECT_EQ(triangle.corners[0].colour, 0x7FC08040U);
  EXPECT_EQ(triangle.corners[1].colour, 0x32FF8040U);
  // The two weights add up to 255 but the sum is divided by 256, so white at 239 gives 238, or
  // 0xEE, and 0xFF at 255 gives 0xFE. The top byte is cleared.
  EXPECT_EQ(blendcolour(0xFFFFFFFF, 0, 16), 0x00EEEEEEU);
  EXPECT_EQ(blendcolour(0, 0xFFFF0080, 255), 0x00FE007FU);
}

}  // namespace
}  // namespace tempera
