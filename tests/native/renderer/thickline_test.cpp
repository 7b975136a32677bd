/*
 * Draws thick lines through the renderer and compares them with two flat triangles that make up
 * the expected quad. A second test runs extreme ends and widths through a clip of one pixel to
 * show that nothing is written outside it.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "rasterizer/plainfiller.h"
#include "renderer/renderer.h"
#include "support/stage.h"

namespace tempera {
namespace {

TEST(ThickLine, IsTheQuadBetweenItsCorners) {
  struct example {
    linesegment line;
    int width;
    std::array<float, 8> corners;
  };
  // The end is pushed one pixel further along the line, so 10 becomes 11, and half the width is
  // laid off to each side. Results are rounded to whole pixels: width 1 gives 1 on each side, and
  // the slanted line has an offset of (1, -2) and an end at (11, 5).
  const example examples[] = {
      {{0, 0, 10, 0}, 4, {0, -2, 0, 2, 11, 2, 11, -2}},
      {{10, 0, 0, 0}, 4, {10, -2, 10, 2, -1, 2, -1, -2}},
      {{0, 0, 0, 10}, 4, {-2, 0, 2, 0, 2, 11, -2, 11}},
      {{0, 0, 10, 5}, 4, {1, -2, -1, 2, 10, 7, 12, 3}},
      {{0, 0, 10, 0}, 1, {0, -1, 0, 1, 11, 1, 11, -1}},
  };
  // Moves the negative corners into the image, clear of the clip's edges.
  constexpr int shift = 20;
  constexpr uint32_t colour = 0x12345678;
  for (const example& e : examples) {
    stage s(64, 48);
    std::vector<uint32_t> expected = s.pixels;
    const auto corner = [&](size_t i) {
      return trianglecorner{
          .x = e.corners[2 * i] + shift, .y = e.corners[2 * i + 1] + shift, .colour = colour};
    };
    // Splits the quad into corners 0, 1, 2 and 0, 2, 3.
    for (const size_t second : {1, 2}) {
      trianglesetup setup;
      setup.corners = {corner(0), corner(second), corner(second + 1)};
      plainfill("flattriangle", setup, {expected.data(), 64, 48, 64});
    }

    // The clip holds the whole quad but doesn't start at 0, so a position not adjusted for its
    // corner would show.
    s.context.setclip({7, 3, 60, 40});
    const linesegment line{e.line.x0 + shift, e.line.y0 + shift, e.line.x1 + shift,
                           e.line.y1 + shift};
    renderer(s.context, 0, 0).thickline(s.context, line, colour, e.width);
    EXPECT_TRUE(s.pixels == expected) << "example " << &e - examples;
  }
}

TEST(ThickLine, TakesAnyEndsAndWidth) {
  stage s;
  renderer r(s.context, 0, 0);
  s.context.setclip({1, 1, 2, 2});
  const int32_t values[] = {INT32_MIN, -65536, 0, 9, INT32_MAX};
  for (const int32_t a : values) {
    for (const int32_t b : values) {
      for (const int32_t c : values) r.thickline(s.context, {a, 0, b, c}, 1, c);
    }
  }
  // The one pixel inside the clip may have been painted, so it is put back to 0 before the rest is
  // checked.
  s.at(1, 1) = 0;
  EXPECT_TRUE(s.pixels == std::vector<uint32_t>(s.pixels.size()));
}

}  // namespace
}  // namespace tempera
