/*
 * Tests the shadows a ground keeps as a count for each cell and turns into texels when a tile is
 * drawn. Masks of cells are added or removed at a position, a draw brings the tile's texels up to
 * date, and the checks read those texels or the darkened pixels. Cell size is fixed when the
 * ground is created, so it has to be set before create. The last test goes the other way and asks
 * a tile for the mask of its own footprint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "support/groundstage.h"
#include "support/widths.h"
#include "util/colour.h"

namespace tempera {
namespace {

struct GroundShadows : testing::Test, groundstage {
  shadowmask square(const shadowextent& extent) {
    shadowmask mask(*terrain, extent);
    std::ranges::fill(mask.cells().span(), 1);
    return mask;
  }

  // As the tile's last draw left it.
  int texel(groundpoint at, int column, int row) {
    const shadowregion& region = terrain->findtile(at)->shadow;
    // A tile without a block has no shadow, which reads as fully open.
    if (region.shadowblock.isnull()) return 255;
    return region.shadowblock[region.shadowoffset + row * shadowpatch::pitch + column];
  }
};

TEST_F(GroundShadows, TexelsFollowTheClippedCountsOnEveryTile) {
  constexpr int cells = 32;  // to a tile, so that the ground needs two strips
  constexpr int side = size * cells;
  context.setshadowcellsize(4);
  create(GROUND_SHADOWS);
  context.setshadowcellsize(64);  // too late for this ground
  context.shadowshearx = 256;
  context.shadowshearz = -128;

  // Counts kept by hand, in bytes so that they wrap just as the ground's do.
  std::vector<uint8_t> counts(size_t(side) * side);
  const auto inside = [](int x, int z) { return x >= 0 && x < side && z >= 0 && z < side; };
  std::minstd_rand random(1);
  for (int i = 0; i < 60; ++i) {
    const auto below = [&](int limit) { return int(random() % limit); };
    const shadowextent extent{below(9) - 4, below(9) - 4, below(30), below(30)};
    const groundpoint cell{below(side + 40) - 30, below(side + 40) - 30};
    // The width or height can be 0, which gives an empty mask, and many masks hang over an edge of
    // the ground or miss it.
    shadowmask mask(*terrain, extent);
    for (int k = 0; k < mask.cells().count(); ++k) {
      const int x = cell.x + extent.originx + k % extent.width;
      const int z = cell.z + extent.originz + k / extent.width;
      mask.cells()[k] = uint8_t(below(2));
      // Every third mask is taken away without having been added, so counts run below 0 to 255 and
      // darken their cells all the same.
      if (inside(x, z)) counts[z * side + x] += i % 3 == 0 ? -mask.cells()[k] : mask.cells()[k];
    }
    // The shear moves a shadow by its height: 64 up at 256 / 256 shifts x by 64, and at -128 / 256
    // shifts z by -32. The position takes both off beforehand, so that the mask lands on cell.
    const intvector position{4 * cell.x - 64, -64, 4 * cell.z + 32};
    i % 3 == 0 ? terrain->removeshadow(mask, position) : terrain->addshadow(mask, position);
  }

  for (int i = 0; i < size * size; ++i) {
    build({}, {i % size, i / size});
    draw({i % size, i / size});
  }
  const auto dark = [&](int x, int z) { return inside(x, z) && counts[z * side + x] != 0; };
  for (int i = 0; i < side * side; ++i) {
    const int x = i % side;
    const int z = i / side;
    // A cell and its four neighbours each take 9 off, so a texel deep inside a shadow is 255 - 45
    // = 210. Cells off the ground count as open.
    const int n = dark(x, z) + dark(x - 1, z) + dark(x + 1, z) + dark(x, z - 1) + dark(x, z + 1);
    ASSERT_EQ(texel({x / cells, z / cells}, x % cells, z % cells), 255 - 9 * n) << x << ", " << z;
  }
}

TEST_F(GroundShadows, DarkenOnlyTheirCellsAndWrapAt256) {
  create(GROUND_SHADOWS);
  build({.texture = {200}});
  build({}, {2, 1});
  const shadowmask mask = square({8, 0, 8, 8});  // the quarter at high x and low z
  terrain->addshadow(mask, {128, 0, 128});
  draw();  // the texture is fetched after the shadow's region is made
  const int open = blueof(at(32, 96));
  EXPECT_GT(open, 50);
  EXPECT_EQ(blueof(at(96, 32)), open);
  // z grows up the picture, so low z is in its lower half. This pixel is well inside the shadow,
  // where the texel is 210.
  EXPECT_EQ(blueof(at(96, 96)), (open + 1) * 210 >> 8);

  const uint32_t before = allocatedbytes;
  // With the one above this makes 256 shadows, which a byte counts as 0, so the cells are open
  // again. The redraw has to reuse the region it has, as the allocated bytes show.
  for (int i = 1; i < 256; ++i) terrain->addshadow(mask, {128, 0, 128});
  draw();
  EXPECT_EQ(blueof(at(96, 96)), open);
  EXPECT_EQ(allocatedbytes, before);
  draw({2, 1});
  EXPECT_TRUE(terrain->findtile({2, 1})->shadow.shadowblock.isnull());
}

TEST_F(GroundShadows, StayOnATileThatALightSplits) {
  // Along either diagonal; the light adds nothing to the colours.
  ateachwidth([&] {
    // Cover 3 cuts both triangles. Cover 2 follows the diagonal the tile already has, so the tile
    // counts as split though no triangle is cut.
    for (const int32_t cover : {2, 3}) {
      // A new ground each time, since a split tile is not split again and shadows would add up.
      create(GROUND_SHADOWS);
      build({.texture = {200}});
      terrain->addshadow(square({8, 0, 8, 8}), {128, 0, 128});
      draw();
      const int open = blueof(at(32, 96));
      ASSERT_EQ(blueof(at(100, 110)), (open + 1) * 210 >> 8);
      const std::vector<uint32_t> whole = pixels;

      terrain->addlight({1, {128, -100, 128}, 264, 0, ints(16, cover)});
      ASSERT_TRUE(terrain->findtile(middle)->issplit());
      std::ranges::fill(pixels, 0);
      draw();
      // The pieces step the coordinates by which the shadow is looked up a little differently,
      // which shows only as a pixel at the edge of a cell that reads its neighbour.
      int most = 0;
      for (size_t i = 0; i < pixels.size(); ++i) {
        most = std::max(most, std::abs(blueof(pixels[i]) - blueof(whole[i])));
      }
      EXPECT_LE(most, 8) << cover;
      EXPECT_EQ(blueof(at(32, 96)), open) << cover;
      EXPECT_EQ(blueof(at(100, 110)), (open + 1) * 210 >> 8) << cover;
    }
  });
}

TEST_F(GroundShadows, NeedTheFlagAndCellsThatCanBeLaidOut) {
  const struct {
    uint32_t flags;
    int32_t tilesize, cellsize;
    // A tile needs at least one cell along a side and 256 are too many: 128 / 256 and 256 / 1
    // fail, 128 / 1 and 128 / 128 pass. Flag 0x20 beside 0x10 also rules shadows out.
    bool shadows;
  } cases[] = {{0, 128, 8, false},    {0x30, 128, 8, false}, {0x10, 128, 256, false},
               {0x10, 256, 1, false}, {0x10, 128, 1, true},  {0x10, 128, 128, true}};
  for (const auto& each : cases) {
    context.setshadowcellsize(each.cellsize);
    create(each.flags, level, each.tilesize);
    EXPECT_EQ(terrain->hasshadows(), each.shadows) << &each - cases;
    // Covers the whole ground at every cell size used here: even with cells of 1 it reaches from
    // -9 to 590, past the 512 of the ground.
    terrain->addshadow(square({-9, -9, 600, 600}), {0, 0, 0});
    // Origin plus position goes beyond 32 bits here. Both calls are also made on grounds that keep
    // no shadows.
    terrain->addshadow(square({INT32_MAX, INT32_MIN, 9, 9}), {INT32_MAX, INT32_MAX, INT32_MIN});
    build({.texture = {200}});
    draw();
    EXPECT_EQ(texel(middle, 0, 0), each.shadows ? 210 : 255);
  }
}

TEST_F(GroundShadows, FootprintHasTheUpwardTrianglesOfAFlaggedTile) {
  context.setshadowcellsize(32);
  create();
  const auto footprint = [&](const tilearrays& arrays) {
    build(arrays);
    shadowslot slot;
    terrain->getfootprint(middle, slot);
    // No mask is made for a tile that is not flagged, which is different from a mask with no cell
    // set.
    if (!slot.made()) return ints{};
    return ints(slot.made()->cells().span().begin(), slot.made()->cells().span().end());
  };
  // Cells of 32 make 4 rows of 4, lowest z first. A cell is set if its centre is inside or on the
  // edge: in the first row the last centre is at 112 + 16 = 128, just on the slanted edge.
  const ints lowerleft{1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(footprint({}), ints{});
  EXPECT_EQ(footprint({.marked = true}), ints(16, 1));
  EXPECT_EQ(footprint({.colour = {-1}}), ints(16, 0));
  EXPECT_EQ(footprint({.x = {0, 128, 0}, .z = {0, 0, 128}, .marked = true}), lowerleft);
  // The same corners in the opposite order face down and leave every cell clear.
  EXPECT_EQ(footprint({.x = {0, 0, 128}, .z = {0, 128, 0}, .marked = true}), ints(16, 0));
  // The triangle reaches beyond the tile and is clipped to it; the farthest centre, 112 + 112 =
  // 224, is still within 255.
  EXPECT_EQ(footprint({.x = {0, 255, 0}, .z = {0, 0, 255}, .marked = true}), ints(16, 1));
}

}  // namespace
}  // namespace tempera
