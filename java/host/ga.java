/**
 * A font like {@link ra} whose bytes index a palette. A draw uses its {@code colour} in place of
 * the palette when {@code oneColour} is true.
 */
public class ga {
  long nativeid;

  /**
   * Creates the font as {@link ra#va} does.
   *
   * @param palette may be null; a byte without an entry has the colour 0
   */
  public native void X(
      w context, g pool, byte[][] glyphs, int[] palette,
      int[] widths, int[] heights, int[] xOffsets, int[] yOffsets);

  /** Destroys the font, if there is one. */
  public native void p();

  /**
   * Draws a glyph with the top-left corner of its image at (x + xOffset, y + yOffset): (x, y) is not
   * a baseline.
   */
  public native void B(int glyph, int x, int y, int colour, boolean oneColour);

  /**
   * Draws a glyph inside a mask placed at (clip's left + maskX, maskY); all of it if the mask is
   * not created.
   */
  public native void v(
      int glyph, int x, int y, int colour, boolean oneColour, va mask, int maskX, int maskY);

  /**
   * Draws a glyph turned a quarter counter-clockwise, without its offsets: the turned image has its
   * top-left corner at (x, y).
   */
  public native void QA(int glyph, int x, int y, int colour, boolean oneColour);
}
