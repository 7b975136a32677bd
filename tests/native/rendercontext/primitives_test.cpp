/*
 * Compares the drawing primitives with simple per-pixel calculations or tables of expected rows.
 * Tests with a scene make random input and draw through scene.context; where they work out pixels,
 * they write them to scene.expect in the order of the calls, since blending reads what is already
 * there. The other tests draw on a stage and compare its pixels with an array or formula of their
 * own.
 */
#include "rendercontext/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "support/scene2d.h"

namespace tempera {
namespace {

constexpr uint32_t scenes = 1000;

ink anyink(scene2d& scene) { return {scene.colour(), scene.between(0, 2)}; }

rectangle anyarea(scene2d& scene) {
  return {scene.between(-9, 20), scene.between(-9, 9), scene.between(-1, scene.width + 9),
          scene.between(-1, 30)};
}

// Must be called in drawing order, because two of the modes read the pixel left by earlier calls.
// Transparent ink of alpha 255 falls through to replacing, as weights of 255 and 1 would still let
// the old pixel in; below 255 the result takes the ink's alpha.
void expectink(scene2d& scene, int x, int y, ink with) {
  if (!scene.inclip(x, y)) return;
  uint32_t& d = scene.expect(x, y);
  const uint32_t s = with.colour;
  const int a = int(s >> 24);
  if (with.mode == BM_ADDITIVE) {
    d = withalpha(addbytes(s, d), a + (d >> 24));
  } else if (with.mode == BM_TRANSPARENT && a != 255) {
    d = withalpha(mixbytes(s, a, 0, 0) + mixbytes(0, 0, d, 256 - a), a);
  } else {
    d = s;
  }
}

void expectrect(scene2d& scene, const rectangle& at, ink with) {
  for (int y = 0; y < at.height; ++y) {
    for (int x = 0; x < at.width; ++x) expectink(scene, at.x + x, at.y + y, with);
  }
}

TEST(Primitives, FillsMatchThePlainCalculation) {
  checkscenes(scenes, [](scene2d& scene) {
    const ink with = anyink(scene);
    const rectangle at = anyarea(scene);
    fillspanmask(scene.context, ~with.colour, scene.mask);
    for (int i = 0; i < scene.width * scene.height; ++i) {
      const int x = i % scene.width;
      const int y = i / scene.width;
      if (scene.inmask(x, y)) expectink(scene, x, y, {~with.colour, BM_REPLACE});
    }
    fillrect(scene.context, at, with);
    expectrect(scene, at, with);
    hline(scene.context, at.x, at.y, at.width, with);
    expectrect(scene, {at.x, at.y, at.width, 1}, with);
    vline(scene.context, at.x, at.y, at.height, with);
    expectrect(scene, {at.x, at.y, 1, at.height}, with);
  });
}

TEST(Primitives, LinesMatchThePlainCalculation) {
  checkscenes(scenes, [](scene2d& scene) {
    const ink with = anyink(scene);
    const bool masked = scene.onein(2);
    // The longest reach keeps i * slope within an int: 32001 steps at a slope of 65536 stay below
    // 2^31.
    const int reach = std::array{1, 30, 16000}[scene.between(0, 2)];
    int x = scene.between(-reach, reach);
    int y = scene.between(-reach, reach);
    // Mirrored ends keep the middle of the line near (9, 9), so even the longest lines pass close
    // to there.
    const segment ends{x + 9, y + 9, scene.between(8, 10) - x, scene.between(8, 10) - y};
    masked ? linemasked(scene.context, ends, with, scene.mask) : line(scene.context, ends, with);

    int dx = ends.x2 - ends.x1;
    int dy = ends.y2 - ends.y1;
    x = dx + dy < 0 ? ends.x2 : ends.x1;
    y = dx + dy < 0 ? ends.y2 : ends.y1;
    // Starting from the end that makes dx + dy non-negative leaves the longer axis increasing,
    // while the shorter one moves at most one pixel per step in either direction.
    if (dx + dy < 0) std::tie(dx, dy) = std::pair(-dx, -dy);
    const int steps = std::max(dx, dy);
    // Rounded to the nearest 65536th; a line with both ends on one pixel has no steps and would
    // divide by zero. For dx 3 and dy 1 the slope is 21845, and the minor offsets are 0, 0, 1, 1.
    const int slope = steps == 0 ? 0 : int(std::floor(std::min(dx, dy) * 65536.0 / steps + 0.5));
    for (int i = 0; i <= steps; ++i) {
      const int minor = (0x8000 + i * slope) >> 16;
      const int px = x + (dx > dy ? i : minor);
      const int py = y + (dx > dy ? minor : i);
      if (!masked || scene.inmask(px, py)) expectink(scene, px, py, with);
    }
  });
}

TEST(Primitives, CirclesHaveTheirHalfWidths) {
  // Each half stands for 2 * half + 1 pixels about column 30. Radius -1 draws like 1, and circles
  // are not symmetric: radius 10 has 3 in its top row and 4 in its bottom one. Cases that start
  // lower list the tail of the whole circle.
  const struct {
    int radius;
    int firstrow;  // from the centre
    std::vector<int> halves;
  } cases[]{
      {0, 0, {0}},
      {-1, -1, {1, 1, 1}},
      {2, -2, {2, 2, 2, 2, 2}},
      {10, -10, {3, 5, 7, 8, 8, 9, 10, 10, 10, 10, 10, 10, 10, 10, 9, 9, 8, 8, 7, 5, 4}},
      {10, -5, {9, 10, 10, 10, 10, 10, 10, 10, 10, 9, 9, 8, 8, 7, 5, 4}},
      {10, 3, {10, 9, 9, 8, 8, 7, 5, 4}},
  };
  for (const auto& [radius, firstrow, halves] : cases) {
    stage s;
    s.context.setclip({0, 20 + firstrow, 64, 48});
    fillcircle(s.context, 30, 20, radius, {1, BM_ADDITIVE});
    std::vector<uint32_t> expected(s.pixels.size());
    int row = 20 + firstrow;
    for (const int half : halves) std::fill_n(&expected[row++ * 64 + 30 - half], 2 * half + 1, 1);
    EXPECT_EQ(s.pixels, expected) << "radius " << radius << " from row " << firstrow;
  }
}

// The half-widths of a whole circle from its top row, by the walk that carries its error terms
// from row to row.
std::vector<int> halfwidths(int radius) {
  const int squared = radius * radius;
  std::vector<int> halves;
  int d = radius, p = d * d - d, q = d * d, w = 0;
  for (; d > 0; --d, p -= 2 * d) {
    // Grows while either term is within the square, so w ends one past the half-width. In the top
    // row at radius 10, p is 90 + w (w - 1), which first passes 100 at w = 4 and gives 3.
    for (; p <= squared || q <= squared; ++w) {
      p += 2 * w;
      q += 2 * w;
    }
    halves.push_back(w - 1);
    q -= 2 * d;
  }
  int a = squared, b = squared - radius;
  w = radius;
  for (int e = 0; e <= radius; a += 2 * e, b += 2 * e, ++e) {
    // Shrinks only while both terms are over the square, so lower rows can be wider than upper
    // ones. In the last row at radius 10, a is 80 + w (w + 1), which is 100 at w = 4, so w stays
    // there.
    while (a > squared && b > squared) {
      a -= 2 * w--;
      b -= 2 * w;
    }
    halves.push_back(w);
  }
  return halves;
}

// A circle drawn across the top of the clip, or in two parts, must not show a seam.
TEST(Primitives, EveryRowOfACircleKeepsItsWidthWhereverTheClipCutsIt) {
  for (const int radius : {1, 2, 3, 5, 10, 17, 64, 200}) {
    // Leaves a border one pixel wide: the circle fills rows 1 to size - 2, and halves starts at
    // row 1.
    const int size = 2 * radius + 3;
    const int centre = radius + 1;
    const std::vector<int> halves = halfwidths(radius);
    ateachwidth([&] {
      stage s(size, size);
      int cuts = 0;
      for (int top = 0; top < size; ++top) {
        std::ranges::fill(s.pixels, 0);
        s.context.setclip({0, top, size, size});
        fillcircle(s.context, centre, centre, radius, {1, BM_REPLACE});
        std::vector<uint32_t> expected(s.pixels.size());
        for (int row = std::max(top, 1); row < size - 1; ++row) {
          const int half = halves[row - 1];
          std::fill_n(&expected[row * size + centre - half], 2 * half + 1, 1);
        }
        cuts += s.pixels != expected;
      }
      EXPECT_EQ(cuts, 0) << "of " << size << " clips cut a circle of radius " << radius
                         << " wrongly";
    });
  }
}

// Particles bring thousands of circles to one call.
TEST(Primitives, TheLargestCirclesAreDrawnWithoutSteppingAlongTheirRadius) {
  constexpr int count = 50000;
  constexpr int bottomhalf = 1447;  // the greatest h with h (h + 1) <= 2 radius
  stage s;
  s.context.setclip({0, 0, 64, 1});
  // In the one visible row the first circle, just above its centre, ends at column 32; the second
  // shows its bottom row, from column 40. The bytes saturate at 0xFF, so the count only adds work:
  // a cost that grew with the radius would be paid 100000 times. A change of maxradius needs a new
  // bottomhalf.
  for (int i = 0; i < count; ++i) {
    fillcircle(s.context, 32 - maxradius, 1, maxradius, {1, BM_ADDITIVE});
    fillcircle(s.context, 40 + bottomhalf, -maxradius, maxradius, {0x100, BM_ADDITIVE});
  }
  std::vector<uint32_t> expected(s.pixels.size());
  std::fill_n(&expected[0], 33, 0xFF);
  std::fill_n(&expected[40], 24, 0xFF00);
  EXPECT_EQ(s.pixels, expected);
}

TEST(Primitives, ScaledMasksMatchThePlainCalculation) {
  checkscenes(scenes, [](scene2d& scene) {
    const int width = scene.between(1, 30);
    // At least one full row; bytes left over after the last full row are not sampled, as the
    // mask's height is rounded down.
    guardedbuffer<uint8_t> bytes(scene.between(width, 300));
    std::ranges::generate(bytes, [&] { return scene.onein(2) ? 0 : scene.word(); });
    const bytemask mask{bytes, width, scene.colour(), scene.colour()};
    const rectangle at = anyarea(scene);
    const int mode = scene.between(0, 2);
    drawmaskscaled(scene.context, at, mask, mode);

    // The smaller colour has alpha 255 only if both do. If either is translucent, blending applies
    // to all pixels, also those of an opaque colour.
    const bool opaque = std::min(mask.colourzero, mask.colournonzero) >= 0xFF000000;
    for (int y = 0; y < at.height; ++y) {
      for (int x = 0; x < at.width; ++x) {
        if (!scene.inclip(at.x + x, at.y + y)) continue;
        const int u = x * width / at.width;
        const int v = y * (int(bytes.size()) / width) / at.height;
        const uint32_t s = bytes[v * width + u] == 0 ? mask.colourzero : mask.colournonzero;
        const int a = int(s >> 24);
        uint32_t& d = scene.expect(at.x + x, at.y + y);
        d = std::array{s, opaque ? s : mixbytes(s, a, d, 256 - a), addbytes(s, d)}[mode];
      }
    }
  });
}

// At a whole scale each byte covers as many pixels, in every mode: byte p x mask width / width.
TEST(Primitives, AScaledMaskGivesEachByteItsShareExactly) {
  const struct {
    int maskwidth, maskheight, width, height;
  } cases[]{{5, 1, 15, 1}, {5, 1, 25, 1}, {5, 5, 15, 15}, {7, 3, 30, 10}, {3, 7, 11, 23}};
  for (const auto& [maskwidth, maskheight, width, height] : cases) {
    std::vector<uint8_t> bytes(size_t(maskwidth) * maskheight);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 3 == 1 ? 0 : i + 1);
    for (int mode = 0; mode < 3; ++mode) {
      ateachwidth([&] {
        stage s(40, 30);
        std::ranges::fill(s.pixels, 0x40302010);
        // Alpha 0x80 in both colours keeps the blending mode from simply replacing, so the
        // background counts.
        const bytemask mask{bytes, maskwidth, 0x80FF0000, 0x8000FF00};
        drawmaskscaled(s.context, {2, 3, width, height}, mask, mode);
        int differing = 0;
        for (int y = 0; y < 30; ++y) {
          for (int x = 0; x < 40; ++x) {
            uint32_t expected = 0x40302010;
            const int i = x - 2;
            const int j = y - 3;
            if (i >= 0 && i < width && j >= 0 && j < height) {
              const uint8_t byte =
                  bytes[j * maskheight / height * maskwidth + i * maskwidth / width];
              const uint32_t c = byte == 0 ? mask.colourzero : mask.colournonzero;
              const int a = int(c >> 24);
              expected =
                  std::array{c, mixbytes(c, a, expected, 256 - a), addbytes(c, expected)}[mode];
            }
            differing += s.at(x, y) != expected;
          }
        }
        EXPECT_EQ(differing, 0) << maskwidth << " x " << maskheight << " onto " << width << " x "
                                << height << ", mode " << mode;
      });
    }
  }
}

// A mask stretched over nearly 2^31 rows: row q takes byte row q x rows / height exactly, also at
// row n of a height of rows x n + 1, the last of byte row 0, one part in 2^31 short of byte row 1,
// here on stage row 5. A width as large has a byte edge on stage column 30.
TEST(Primitives, AHugeScaledMaskSamplesExactlyWhereItsRowsMeet) {
  const struct {
    int maskwidth, maskheight, width, height;
  } cases[]{{5, 3, 40, 2147483641}, {5, 7, 40, 2147483633}, {3, 4, 2147483645, 2147483645}};
  for (const auto& [maskwidth, maskheight, width, height] : cases) {
    std::vector<uint8_t> bytes(size_t(maskwidth) * maskheight);
    // The mask widths here are odd, so the parity also flips from one byte row to the next, and
    // edges show in both directions.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 2);
    const int64_t n = (int64_t(height) - 1) / maskheight;
    // The quotient rounds up to the first column of byte 1: a width of 2147483645 over 3 bytes
    // gives 715827882, which lands on stage column 30.
    const int32_t x = width > 1000 ? int32_t(30 - (int64_t(width) + maskwidth - 1) / maskwidth) : 2;
    const rectangle area{x, int32_t(5 - n), width, height};
    ateachwidth([&] {
      stage s(60, 12);
      const bytemask mask{bytes, maskwidth, 0xFF102030, 0xFF405060};
      drawmaskscaled(s.context, area, mask, 0);
      int differing = 0;
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 60; ++x) {
          // In 64 bits, because row n + 6 times 7 byte rows already passes 2^31.
          const int64_t i = x - int64_t(area.x);
          const int64_t j = y - int64_t(area.y);
          uint32_t expected = 0;
          if (i >= 0 && i < width && j >= 0 && j < height) {
            const uint8_t byte = bytes[j * maskheight / height * maskwidth + i * maskwidth / width];
            expected = byte == 0 ? mask.colourzero : mask.colournonzero;
          }
          differing += s.at(x, y) != expected;
        }
      }
      EXPECT_EQ(differing, 0) << maskwidth << " x " << maskheight << " onto " << width << " x "
                              << height;
    });
  }
}

TEST(Primitives, ExtremeGeometryKeepsToTheClip) {
  checkscenes(scenes, [](scene2d& scene) {
    const ink with = anyink(scene);
    const rectangle at{scene.extreme(), scene.extreme(), scene.extreme(), scene.extreme()};
    const placedmask mask{scene.shape, scene.extreme(), scene.extreme()};
    const guardedbuffer<uint8_t> bytes(scene.between(1, 70000));
    fillrect(scene.context, at, with);
    line(scene.context, {at.x, at.y, at.width, at.height}, with);
    linemasked(scene.context, {at.x, at.y, at.width, at.height}, with, mask);
    fillcircle(scene.context, at.x, at.y, at.width, with);
    fillspanmask(scene.context, with.colour, mask);
    drawmaskscaled(scene.context, at, {bytes, scene.onein(2) ? 1 : int(bytes.size()), 1, 2},
                   with.mode);
    scene.acceptclip();
  });
}

TEST(Primitives, AnInvalidModeIsRefusedOnlyWhereItIsTested) {
  stage s;
  const rendercontext& c = s.context;
  const ink bad{1, 3};
  const spanmask shape(s.pool, {}, {});
  const uint8_t byte[1]{};
  // All but the last would draw nothing even with a valid mode, so the mode has to be tested
  // before empty or clipped shapes return.
  const std::function<void()> refused[]{
      [&] {
        fillrect(c, {-9, -9, 0, 0}, bad);
      },
      [&] { hline(c, -9, 0, 0, bad); },
      [&] { vline(c, 0, -9, 0, bad); },
      [&] {
        line(c, {-9, -9, -8, -8}, bad);
      },
      [&] {
        linemasked(c, {0, -1, 5, -1}, bad, {shape, 0, 0});
      },
      [&] {
        fillcircle(c, -9, -9, 1, {1, -1});
      },
      [&] {
        drawmaskscaled(c, {0, 0, 1, 1}, {byte, 1, 1, 1}, 3);
      },
  };
  for (const auto& draw : refused)
    EXPECT_THROW(draw(), IllegalArgumentException) << &draw - refused;
  // These draw nothing and let a bad mode pass. The order of the tests differs by call:
  // linemasked() refuses the very segment that line() accepts here.
  line(c, {0, -1, 5, -1}, bad);
  line(c, {64, 0, 64, 5}, bad);
  drawmaskscaled(c, {-1, 0, 1, 1}, {byte, 1, 1, 1}, 3);
  // Also covers the refused calls, so a throw must come before the first pixel is written.
  EXPECT_EQ(std::ranges::max(s.pixels), 0U);
}

}  // namespace
}  // namespace tempera
