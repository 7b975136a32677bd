/*
 * Triangles are filled into a small grid of cells, which is then read back as text. The second
 * test offers an existing mask to a slot, which either takes it over or makes its own, depending
 * on the number of cells needed.
 */
#include "renderer/shadowmask.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stage.h"

namespace tempera {
namespace {

// Every cell, with a space after each row.
std::string cellsof(const shadowmask& mask) {
  std::string text;
  for (int i = 0; i < mask.cells().count(); ++i) {
    text += char('0' + mask.cells()[i]);
    if ((i + 1) % mask.extent().width == 0) text += ' ';
  }
  return text;
}

TEST(ShadowMask, FillsFrontFacesInsideItsGrid) {
  struct example {
    maskcell a, b, c;
    const char* cells;
  };
  // The far ends of a row and of the columns are left out, so a side from 0 to 4 fills cells 0 to
  // 3. The same corners in the opposite order, or on one line, fill nothing. The last two reach
  // beyond the grid, up to the limits of 16 bits, and are cut to it.
  const example examples[] = {
      {{0, 0}, {4, 0}, {0, 4}, "11110 11100 11000 10000 00000 "},
      {{0, 0}, {0, 4}, {4, 0}, "00000 00000 00000 00000 00000 "},
      {{0, 2}, {2, 2}, {4, 2}, "00000 00000 00000 00000 00000 "},
      {{-2, -3}, {9, -3}, {-2, 8}, "11111 11111 11110 11100 11000 "},
      {{-32768, -32768}, {32767, 32767}, {-32768, 32767}, "00000 10000 11000 11100 11110 "},
  };
  stage s;
  for (const example& e : examples) {
    shadowmask mask(resource(s.context, &s.pool), {0, 0, 5, 5});
    mask.filltriangle(e.a, e.b, e.c);
    EXPECT_EQ(cellsof(mask), e.cells);
  }
}

TEST(ShadowMask, IsReusedOnlyWhenLargeEnough) {
  stage s;
  const resource maker(s.context, &s.pool);
  shadowmask offered(maker, {0, 0, 3, 2});
  offered.filltriangle({0, 0}, {9, 0}, {0, 9});

  shadowslot larger(&offered);
  // Both sides are negative, though their product is a positive 1.
  EXPECT_THROW(larger.prepare(maker, {0, 0, -1, -1}), IllegalArgumentException);
  // Seven cells don't fit into the six offered, so a new mask is made and the offered one keeps
  // its contents.
  EXPECT_EQ(cellsof(larger.prepare(maker, {0, 0, 7, 1})), "0000000 ");
  EXPECT_TRUE(larger.made() && !larger.reused());
  EXPECT_EQ(cellsof(offered), "111 111 ");

  shadowslot smaller(&offered);
  EXPECT_EQ(&smaller.prepare(maker, {-4, 8, 2, 2}), &offered);
  EXPECT_TRUE(!smaller.made() && smaller.reused());
  // The mask keeps its six cells, now read in rows of 2, and all of them are cleared.
  EXPECT_EQ(cellsof(offered), "00 00 00 ");
  EXPECT_EQ(offered.extent().originz, 8);
}

}  // namespace
}  // namespace tempera
