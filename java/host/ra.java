/**
 * A font whose glyphs are drawn in one colour, without blending. The caller lays out the text. Only
 * the low 16 bits of a glyph's index count.
 */
public class ra {
  long nativeid;

  /**
   * Creates the font. The other arrays have an entry for each glyph.
   *
   * @param glyphs width x height bytes for each, row by row; 0 is transparent
   * @param xOffsets added to the x at which a glyph is drawn, as {@code yOffsets} are to the y
   */
  public native void va(
      w context, g pool, byte[][] glyphs,
      int[] widths, int[] heights, int[] xOffsets, int[] yOffsets);

  /** Destroys the font, if there is one. */
  public native void p();

  /**
   * Draws a glyph with the top-left corner of its image at (x + xOffset, y + yOffset): (x, y) is not
   * a baseline.
   */
  public native void B(int glyph, int x, int y, int colour, int unused);

  /** Draws a glyph inside a mask placed at (maskX, maskY); all of it if the mask is not created. */
  public native void OA(
      int glyph, int x, int y, int colour, int unused, va mask, int maskX, int maskY);

  /**
   * Draws a glyph turned a quarter counter-clockwise, without its offsets: the turned image has its
   * top-left corner at (x, y).
   */
  public native void QA(int glyph, int x, int y, int colour, int unused);
}
