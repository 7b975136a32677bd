import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class GlyphTest extends Stage {
  final byte[][] images = {null, {1, 0, 0, 1, 2, -1}};
  final int[] widths = {0, 3};
  final int[] heights = {5, 2};
  final int[] xOffsets = {0, 2};
  final int[] yOffsets = {0, -1};
  final ra plain = new ra();
  final ga coloured = new ga();

  @BeforeEach
  void createFonts() {
    plain.va(context, pool, images, widths, heights, xOffsets, yOffsets);
    coloured.X(context, pool, images, new int[] {9, 4, 5}, widths, heights, xOffsets, yOffsets);
  }

  @AfterEach
  void destroyFonts() {
    plain.p();
    coloured.p();
  }

  @Test
  void glyphsAreDrawnPlainAndTurned() {
    context.t(1);
    plain.B(0, 0, 0, 7, 0);
    plain.B(65537, -2, 1, 7, 0);
    coloured.B(1, 2, 1, 8, false);
    coloured.B(1, 6, 0, 8, true);
    plain.QA(1, 0, 3, 7, 0);
    coloured.QA(1, 4, 3, 8, false);
    assertPicture(
        "71114111888",
        "777145.1111",
        "11111111111",
        "17111.11111",
        "17111511111",
        "77114411111");
  }

  @Test
  void onlyThePaletteFontMeasuresItsMaskFromTheClip() {
    va mask = mask(new int[] {0}, new int[] {3});
    context.ba(2, 0, WIDTH, HEIGHT);
    plain.OA(1, 0, 0, 7, 0, mask, 1, 0);
    coloured.v(1, 0, 1, 8, true, mask, 1, 1);
    mask.p();
    plain.OA(1, 0, 3, 6, 0, mask, 1, 0);
    assertPicture("..77..", "...88.", "..6...", "..666.");
    assertNullPointer(() -> coloured.v(1, 0, 0, 8, true, null, 0, 0));
  }

  @Test
  void aFontTakesAsMuchOfThePoolAsItsArraysHold() {
    coloured.p();
    int used = context.pa();
    coloured.X(context, pool, images, new int[3], widths, heights, new int[10], yOffsets);
    assertEquals(6 + (3 + 2 + 2 + 10 + 2) * 4, context.pa() - used);
  }

  @Test
  void arraysThatDoNotMatchAndBadIndicesAreRefused() {
    ra font = new ra();
    int used = context.pa();
    int[] zeros = {0, 0};
    assertNullPointer(() -> font.va(context, pool, null, widths, heights, zeros, zeros));
    assertNullPointer(() -> font.va(context, pool, images, widths, null, zeros, zeros));
    assertBadArgument(
        "y offsets", () -> font.va(context, pool, images, widths, heights, zeros, new int[1]));
    assertBadArgument("image", () -> font.va(context, pool, images, widths, widths, zeros, zeros));
    assertBadArgument("width", () -> font.va(context, pool, images, yOffsets, zeros, zeros, zeros));
    assertEquals(used, context.pa());
    assertBadState("glyph set", () -> font.B(0, 0, 0, 0, 0));
    assertBadArgument("glyph", () -> plain.B(2, 0, 0, 0, 0));
    assertBadArgument("glyph", () -> coloured.QA(0xFFFF, 0, 0, 0, true));
  }
}
