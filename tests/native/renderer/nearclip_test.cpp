/*
 * Passes a triangle's screen corners and their positions before the eye to clipnear, and compares
 * the polygon it returns field by field. Corners nearer than the view's near distance of 64 are
 * replaced by points on the cut edges.
 */
#include "renderer/nearclip.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

namespace tempera {
namespace {

constexpr projection view{.near = 64, .centrex = 10, .centrey = 20, .scalex = 128, .scaley = 32};

// The screen positions don't match the points given in the tests, so a kept corner that was
// projected again would be noticed.
constexpr std::array<trianglecorner, 3> corners{{{1, 2, 0.1F, 0x00FF0000, 0, 400},
                                                 {3, 4, 0.2F, 0xFF0000FF, 100, 0},
                                                 {5, 6, 0.3F, 0x80FF8000, 800, 0}}};

void expectcorners(const clippedpolygon& polygon, std::initializer_list<trianglecorner> expected) {
  const auto fields = [](const trianglecorner& c) {
    return std::tuple(c.x, c.y, c.reciprocal, c.colour, c.u, c.v);
  };
  ASSERT_EQ(polygon.count, std::ssize(expected));
  int i = 0;
  for (const trianglecorner& each : expected) EXPECT_EQ(fields(polygon.corners[i++]), fields(each));
}

TEST(nearclip, leavesfourcornerswhenoneiscutoff) {
  // The first corner is cut. Towards the third the cut lies at (64 - 34) / (94 - 34) = 0.5, so x
  // is -0.5 and lands on 10 - 0.5 * 128 / 64 = 9. Towards the second it lies at 30 / 40 = 0.75,
  // giving 22.
  expectcorners(clipnear(corners, {{{0, 0, 34}, {8, 4, 74}, {-1, 3, 94}}}, view),
                {{9, 20.75F, 1 / 64.0F, 0x3FFF3F00, 400, 200},
                 {22, 21.5F, 1 / 64.0F, 0xBF3F00BF, 75, 100},
                 corners[1],
                 corners[2]});
}

TEST(nearclip, leavesthreecornerswhentwoarecutoff) {
  expectcorners(clipnear(corners, {{{0, 0, 34}, {8, 4, 54}, {-1, 3, 94}}}, view),
                {{9, 20.75F, 1 / 64.0F, 0x3FFF3F00, 400, 200},
                 {21.5F, 21.875F, 1 / 64.0F, 0xDF3F1FBF, 275, 0},
                 corners[2]});
}

TEST(nearclip, keepsacorneratthedistanceitself) {
  expectcorners(clipnear(corners, {{{0, 0, 64}, {8, 4, 64}, {-1, 3, 94}}}, view),
                {corners[0], corners[1], corners[2]});
  // A depth of NAN counts as cut off, so no corner is left.
  EXPECT_EQ(clipnear(corners, {{{0, 0, NAN}, {8, 4, 1}, {-1, 3, NAN}}}, view).count, 0);
}

}  // namespace
}  // namespace tempera
