/**
 * A sprite of 32 bits, with an alpha in every pixel. It can be a target too ({@link w#N}).
 *
 * <p>A draw first applies its colour to each pixel: {@code preblend} 0 multiplies by it, 1 leaves
 * it out, and 2 tints toward it, the more the lower its alpha. Then {@code blend} 0 replaces the
 * target's pixel, 1 blends by the pixel's alpha, and 2 adds. Any other mode raises {@link
 * IllegalArgumentException} when something is visible.
 */
public class v {
  long nativeid;

  /** Creates a sprite whose pixels are not yet defined. */
  public native void V(w context, g pool, int width, int height);

  /**
   * Creates a sprite from rows of an image.
   *
   * @param offset where in {@code image} the first row starts
   * @param scanline elements from the start of one row to that of the next
   */
  public native void ta(
      w context, g pool, int[] image, int offset, int scanline, int width, int height);

  /**
   * Creates a sprite from a rectangle inside the target. Its draws round a little differently, and
   * most of them do not blend the alpha byte.
   */
  public native void OA(w context, g pool, int x, int y, int width, int height);

  /** Destroys the sprite, if there is one, and unbinds it. */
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

  /** Draws with preblend 1 and blend 1, inside a mask placed at (clip's left + maskX, maskY). */
  public native void c(int x, int y, va mask, int maskX, int maskY);

  /** Maps as {@link #H} does, with preblend 1 and blend 1, inside a mask at (maskX, maskY). */
  public native void HA(
      float x0, float y0, float x1, float y1, float x2, float y2, va mask, int maskX, int maskY);

  // Copies of raw pixels. Their rectangles must lie inside the stored pixels and the target.

  /** Overwrites a rectangle of the sprite with rows of an image. */
  public native void SA(int x, int y, int width, int height, int[] image, int offset, int scanline);

  /** Overwrites a rectangle of the sprite with the target's pixels from (targetX, targetY) on. */
  public native void XA(int x, int y, int width, int height, int targetX, int targetY);

  /**
   * Takes every pixel's alpha from the target's pixels from (x, y) on.
   *
   * @param mode 0 red, 1 green, 2 blue, 3 opaque wherever the pixel is not 0; others do nothing
   */
  public native void oa(int x, int y, int mode);
}
