/*
 * Each test sets state through the context and reads it back, either from the public fields or
 * from the draw buffer, which is asked for its region afresh after each change of clip, target or
 * pool. The stage base supplies the context, the draw buffer and the pixels they share. The last
 * test stands apart: it recomputes the 65536 entries of the colour table in double precision.
 */
#include "rendercontext/rendercontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "rendercontext/drawbuffer.h"
#include "rendercontext/hsltorgb.h"
#include "support/stage.h"

namespace tempera {
namespace {

struct RenderContext : testing::Test, stage {};

TEST_F(RenderContext, TheDrawBufferIsTheClipInMemory) {
  context.setclip({2, 1, 12, 6});
  const drawregion region = drawbuffer.region();
  EXPECT_EQ(region.start, &at(2, 1));
  EXPECT_EQ((std::vector<ptrdiff_t>{region.width, region.height, region.pitch}),
            (std::vector<ptrdiff_t>{10, 5, 64}));

  // One clip has its right edge left of its left edge. The other two put the edges so far apart
  // that a plain 32-bit subtraction would overflow and could come out positive.
  for (const cliprect& empty : {cliprect{12, 0, 6, 8}, cliprect{10, 10, INT32_MIN, INT32_MIN},
                                cliprect{INT32_MAX, INT32_MAX, 5, 5}}) {
    context.setclip(empty);
    EXPECT_EQ(drawbuffer.region().start, nullptr);
    EXPECT_LT(drawbuffer.width(), 0);
  }
  context.settarget(nullptr);
  context.resetclip();
  EXPECT_EQ(drawbuffer.region().start, nullptr);
}

TEST_F(RenderContext, ATargetIsFollowedThroughAnyPoolAndUnboundWithIt) {
  // An optional, so that the test can destroy the pool while the sprite and the context still
  // exist.
  std::optional<memorymanager> foreign(100);
  rendertarget sprite(*foreign, 4, 4);
  context.settarget(&sprite);
  context.setclip({1, 1, 3, 3});
  // The large allocation may make the pool move its blocks, so the pixels are asked for again
  // afterwards. The 5 is the clip's corner in a sprite 4 wide: 1 * 4 + 1.
  foreign->allocatearray<uint8_t>(100000);
  EXPECT_EQ(drawbuffer.region().start, sprite.pixels() + 5);

  foreign.reset();
  EXPECT_EQ(context.target(), nullptr);
  EXPECT_EQ(context.clip().right, 0);
  EXPECT_EQ(drawbuffer.region().start, nullptr);
}

TEST_F(RenderContext, TheLightIsNormalisedAndNeverDividesByZero) {
  // The length is 6, hence the thirds. The shears are x and z over y in 256ths: -2 / 4 gives -128
  // and 4 / 4 gives 256. With y at 0, as further down, both shears are 0.
  context.setlight(0, 1, 1, {-2, 4, 4});
  EXPECT_EQ(context.lightdirection, (vector3{-1.0F / 3, 2.0F / 3, 2.0F / 3}));
  EXPECT_EQ(std::pair(context.shadowshearx, context.shadowshearz), std::pair(-128, 256));
  // A length or reciprocal rounded to single precision would round z the other way.
  context.setlight(0, 1, 1, {1, 2, 3});
  EXPECT_EQ(context.lightdirection, (vector3{0x1.11aceep-2F, 0x1.11aceep-1F, 0x1.9a8366p-1F}));
  EXPECT_EQ(std::pair(context.shadowshearx, context.shadowshearz), std::pair(128, 384));
  context.setlight(0, 1, 1, {3, 0, 4});
  EXPECT_EQ(std::pair(context.shadowshearx, context.shadowshearz), std::pair(0, 0));
  context.setlight(0, 1, 1, {});
  EXPECT_EQ(context.lightdirection, vector3{});
}

TEST_F(RenderContext, PointLightStrengths) {
  // Five values to a light, the fourth being squared for the strength, so these twenty make four
  // lights although six are asked for. The factors 2.5 and NAN both count as 1, while 0.5 halves 9
  // * 256 to 9 * 128. The square of 65537 wraps at 32 bits to 131073.
  const std::vector lights{0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 2, 0, 7, 8, 9, 65537, 0};
  context.setlights(6, lights, std::vector{2.5F, 0.5F, NAN, 1.0F});
  std::vector<float> strengths;
  for (int i = 0; i < context.lightcount; ++i) strengths.push_back(context.pointlights[i].strength);
  EXPECT_EQ(strengths, (std::vector<float>{256, 9 * 128, 4 * 256, 131073 * 256}));
  EXPECT_EQ(context.pointlights[3].position, (vector3{7, 8, 9}));
  context.setlights(-1, std::nullopt, std::nullopt);
  EXPECT_EQ(context.lightcount, 0);
}

TEST_F(RenderContext, FogColoursAreClampedAndRestored) {
  // The three low bytes are held between 04 and FC, so FF, 02 and 03 come back as FC, 04 and 04.
  // The top byte is lowered from FF to FC in the height fog, but its 01 here isn't raised.
  context.setdepthfog(0x01FF0203, false);
  context.enterheightfog(5, 0xFF80FF00);
  EXPECT_EQ(context.fogcolour, 0xFC80FC04);
  context.leaveheightfog();
  EXPECT_EQ(context.fogcolour, 0x01FC0404U);
  EXPECT_EQ(context.fogrange, 0);
}

// Whatever the order of entering and leaving, the depth fog comes back in its own colour.
TEST_F(RenderContext, HeightFogGivesBackTheDepthFogColour) {
  constexpr uint32_t blue = 0x0000FF;
  constexpr uint32_t green = 0x00FF00;
  constexpr uint32_t clampedblue = 0x000404FC;
  constexpr uint32_t clampedgreen = 0x0004FC04;
  enum step { enter, enteranother, leave, change };
  const struct {
    std::vector<step> steps;
    uint32_t colour;
    bool inheightfog;
  } cases[] = {
      {{}, clampedblue, false},
      {{leave}, clampedblue, false},
      {{leave, leave}, clampedblue, false},
      {{enter, leave}, clampedblue, false},
      {{enter, enter, leave}, clampedblue, false},
      {{enter, enteranother}, 0x00FC0404, true},
      {{enter, enteranother, leave}, clampedblue, false},
      {{enter, leave, leave}, clampedblue, false},
      {{enter}, clampedgreen, true},
      {{enter, change, leave}, clampedblue, false},
      {{change, leave}, 0x123456, false},  // changed outside height fog, the colour stays
  };
  for (const auto& each : cases) {
    // A case may end inside height fog, and the flag would otherwise carry over into the next one.
    context.heightfog = false;
    context.setdepthfog(blue, true);
    for (const step s : each.steps) {
      if (s == enter) context.enterheightfog(7, green);
      if (s == enteranother) context.enterheightfog(9, 0xFF0000);
      if (s == leave) context.leaveheightfog();
      if (s == change) context.fogcolour = 0x123456;
    }
    const auto index = &each - cases;
    EXPECT_EQ(context.fogcolour, each.colour) << index;
    EXPECT_EQ(context.heightfog, each.inheightfog) << index;
    EXPECT_EQ(context.fogrange, 255) << index;
  }
}

TEST_F(RenderContext, ShadowCellsArePowersOfTwo) {
  // Sizes round down to a power of two and are at least 1, so 999 gives 512.
  for (const auto& [asked, size] :
       {std::pair{-8, 1}, {0, 1}, {9, 8}, {999, 512}, {INT32_MAX, 1 << 30}}) {
    context.setshadowcellsize(asked);
    EXPECT_EQ(context.shadowcellsize, size);
  }
}

// Against the chroma form of HSL in double precision, which may round the other way.
TEST_F(RenderContext, TheColourTableIsHslWithGamma) {
  for (int i = 0; i < 65536; ++i) {
    // An index holds six bits of hue, three of saturation and seven of lightness. Hue and
    // saturation are taken at the middle of their step, lightness at its start.
    const double hue = ((i >> 10) + 0.5) / 64;
    const double lightness = (i & 127) / 128.0;
    const double swing = ((i >> 7 & 7) + 0.5) / 8 * std::min(lightness, 1 - lightness);
    for (const auto& [shift, phase] : {std::pair{16, 0}, {8, 8}, {0, 4}}) {
      const double k = std::fmod(phase + hue * 12, 12);
      const double value = lightness - swing * std::clamp(std::min(k - 3, 9 - k), -1.0, 1.0);
      // The table rounds down, so a byte plus a half lies within a half of the exact value, and
      // the extra 0.001 allows for rounding. Index 64 has lightness 0.5 and a red of 0.53125,
      // which the gamma takes to about 164.4, stored as 164.
      ASSERT_NEAR((hsltorgb[i] >> shift & 255) + 0.5, std::pow(value, 0.7) * 256, 0.501) << i;
    }
    ASSERT_EQ(hsltorgb[i] >> 24, 0U);
  }
}

}  // namespace
}  // namespace tempera
