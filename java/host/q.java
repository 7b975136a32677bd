/**
 * A sprite of 8-bit indices into a palette, in which index 0 is transparent. The modes are those of
 * {@link ca}.
 */
public class q {
  long nativeid;

  /**
   * Creates a sprite from rows of indices.
   *
   * @param palette may be null; an index without an entry has the colour 0
   * @param offset where in {@code indices} the first row starts
   * @param scanline elements from the start of one row to that of the next
   */
  public native void DA(
      w context, g pool, int[] palette, byte[] indices, int offset, int scanline,
      int width, int height);

  /** Destroys the sprite, if there is one. */
  public native void p();

  // Size and border.

  /** Returns the width of the stored pixels. */
  public native int YA();

  /** Returns the height of the stored pixels. */
  public native int ZA();

  /** Returns the width with the border. */
  public native int RA();

  /** Returns the height with the border. */
  public native int Q();

  /** Sets the transparent border around the stored pixels, at first 0. */
  public native void ha(int left, int top, int right, int bottom);

  /** Writes the border's left, top, right and bottom into {@code out[0..3]}. */
  public native void ja(int[] out);

  // Drawing. Positions and sizes are target pixels and include the border.

  /** Draws the sprite with its top left at (x, y). */
  public native void W(int x, int y, int preblend, int colour, int blend);

  /** Fills a rectangle with copies of the sprite. */
  public native void la(int x, int y, int width, int height, int preblend, int colour, int blend);

  /** Stretches the sprite over a rectangle. */
  public native void ya(int x, int y, int width, int height, int preblend, int colour, int blend);

  /**
   * Maps the top left, top right and bottom left corners onto three points. Invalid modes draw
   * nothing.
   */
  public native void H(
      float x0, float y0, float x1, float y1, float x2, float y2,
      int preblend, int colour, int blend);

  /** Draws with preblend 1 and blend 1, inside a mask placed at (maskX, maskY). */
  public native void XA(int x, int y, va mask, int maskX, int maskY);

  /** Maps as {@link #H} does, with preblend 1 and blend 1, inside a mask at (maskX, maskY). */
  public native void Z(
      float x0, float y0, float x1, float y1, float x2, float y2, va mask, int maskX, int maskY);
}
