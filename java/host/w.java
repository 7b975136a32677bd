/**
 * A render context: the target and its clip, the camera, light, fog and textures. Make it first,
 * after {@code System.loadLibrary("tempera")}, and override the callbacks to supply textures.
 *
 * <p>These rules hold for every class of the library. One thread drives it at a time. An object is
 * created by a native method and destroyed by {@code p}, in any order. Creating it again without
 * {@code p} makes a new one and leaves the first allocated in its pool until the pool is destroyed.
 * Colours are 0xAARRGGBB.
 * Arrays are read or written during the call only. A refused call changes nothing and raises {@link
 * NullPointerException} for a missing object or array, {@link IllegalArgumentException} for a
 * count, index or length out of range, and {@link IllegalStateException} for an object that is not
 * created, or whose context or pool is destroyed.
 *
 * <p>A callback may call the library, except on the objects that the interrupted call is using
 * (contexts and pools are always allowed). What it throws reaches the caller of that call.
 */
public class w {
  long nativeid;

  // Callbacks.

  /** Asks for a texture's description: call {@link #l} and return true, or return false. */
  protected boolean X(short id) {
    return false;
  }

  /** Asks for a texture: call {@link #J} and return true, or return false. */
  protected boolean m(short id) {
    return false;
  }

  /** Says that a pool is about to grow: destroy what can be made again. */
  protected void R() {}

  /** Asks for a new object to hold a shadow mask. */
  protected Object qa() {
    return new pa();
  }

  // Life and counters.

  /** Creates the context, with a texture cache unless {@code lockObject} (any object) is null. */
  public native void W(Object lockObject, int unused1, int unused2);

  /** Destroys the context, if there is one. */
  public native void p();

  /** Closes the context for good: most sprite draws then raise {@link IllegalStateException}. */
  public native void ua();

  /** Attaches the pool that merged model draws need. */
  public native void QA(g pool);

  /** Does nothing. */
  public native void PA(int unused1, int unused2, int unused3, int unused4, int unused5);

  /** Returns the triangles drawn by all contexts since the previous call. */
  public native int OA();

  /** Returns the models drawn, and not culled, by all contexts since the previous call. */
  public native int Y();

  /** Returns the bytes in use in all pools. */
  public native int pa();

  // Target and clip. Triangles go to the context that last bound a target or changed its clip.

  /**
   * Binds a back buffer, with a full clip and the projection centre in its middle; the scales of
   * {@link #GA} stay. Null binds nothing, and nothing is drawn then: until a target is bound, every
   * draw does nothing, and a window shows whatever its buffer held.
   */
  public native void e(b canvas);

  /** Binds the stored pixels of a 24-bit sprite, as {@link #e} binds a back buffer. */
  public native void ea(ca sprite);

  /** Binds the stored pixels of a 32-bit sprite, as {@link #e} binds a back buffer. */
  public native void N(v sprite);

  /** Sets the clip to the whole target. */
  public native void va();

  /** Sets the clip, within the target. The right and bottom edges are excluded. */
  public native void ba(int left, int top, int right, int bottom);

  /** Narrows the clip. */
  public native void HA(int left, int top, int right, int bottom);

  /** Writes the clip's left, top, right and bottom into {@code out[0..3]}. */
  public native void MA(int[] out);

  // 2D drawing, in target pixels and cut to the clip. Mode 0 replaces the pixel, mode 1 blends by
  // the colour's alpha and mode 2 adds; any other raises IllegalArgumentException.

  /** Fills the clip with a colour. */
  public native void t(int colour);

  /** Fills a rectangle. */
  public native void P(int x, int y, int width, int height, int colour, int mode);

  /** Draws a horizontal line from (x, y) to the right. */
  public native void ma(int x, int y, int length, int colour, int mode);

  /** Draws a vertical line from (x, y) down. */
  public native void IA(int x, int y, int length, int colour, int mode);

  /** Draws a line with both its ends. */
  public native void A(int x1, int y1, int x2, int y2, int colour, int mode);

  /** Draws the part of a line that is inside a mask placed at (maskX, maskY). */
  public native void NA(
      int x1, int y1, int x2, int y2, int colour, int mode, va mask, int maskX, int maskY);

  /** Fills a circle. A radius above 2^20 draws nothing. */
  public native void ZA(int x, int y, int radius, int colour, int mode);

  /** Replaces the pixels inside a mask placed at (x, y). */
  public native void ra(int colour, va mask, int x, int y);

  /**
   * Stretches an image of two colours over a rectangle.
   *
   * @param mask rows of {@code maskWidth} bytes, at least one; each byte chooses a colour
   */
  public native void K(
      int x, int y, int width, int height, int colourZero, int colourNonZero,
      byte[] mask, int maskWidth, int mode);

  /**
   * Returns the rows of a rectangle, which must lie inside the target. The clip is ignored. Without
   * a target it raises {@link IllegalStateException}, as {@link #f} does.
   */
  public native int[] sa(int x, int y, int width, int height);

  /**
   * Overwrites a rectangle, which must lie inside the target. The clip is ignored.
   *
   * @param offset where in {@code image} the first row starts
   * @param scanline elements from the start of one row to that of the next
   */
  public native void f(int x, int y, int width, int height, int[] image, int offset, int scanline);

  // Camera and projection. In camera space x runs right, y down and z away.

  /** Sets the matrix from world to camera space. Later changes to it move the camera. */
  public native void SA(qa camera);

  /** Sets the nearest and farthest depth drawn, at first 50 and 3500. */
  public native void d(int near, int far);

  /** Returns the near distance. */
  public native int AA();

  /** Returns the far distance. */
  public native int r();

  /** Stores a value for {@link #aa} and {@link #T}. Drawing does not use it. */
  public native void da(float unused, float value);

  /** Returns the value stored by {@link #da}. */
  public native float aa();

  /** The same as {@link #aa}. */
  public native float T();

  /** Sets the projection: screen x is centreX + x * scaleX / z. The scales are at first 512. */
  public native void GA(int centreX, int centreY, int scaleX, int scaleY);

  /** Returns {centreX, centreY, scaleX, scaleY}. */
  public native int[] fa();

  /** Tells whether a world point is on screen. */
  public native boolean F(int x, int y, int z);

  /** Writes where a world point falls, from the clip's top left, into {@code out[0..1]}, or -1s. */
  public native void v(int x, int y, int z, int[] out);

  /** Like {@link #v} but divides by {@code divisor}, and writes the depth into {@code out[2]}. */
  public native void H(int x, int y, int z, int divisor, int[] out);

  /** Tells whether a segment may be on screen: false when both ends are out on the same side. */
  public native boolean VA(int x1, int y1, int z1, int x2, int y2, int z2);

  // Light and fog.

  /** Sets the ambient light; 1 is full brightness. */
  public native void JA(float ambient);

  /**
   * Sets the directional light, which also casts the shadows. The vector (dx, dy, dz) points from
   * the scene toward the light, in world space, where y runs down: (0, -1, 0) lights from above.
   *
   * @param front factor for surfaces whose normal points along (dx, dy, dz)
   * @param back factor by which the others darken
   */
  public native void B(int colour, float front, float back, float dx, float dy, float dz);

  /**
   * Sets the point lights of models; those beyond the fourth are ignored.
   *
   * @param lights x, y, z, range and colour of each
   * @param intensities of each, at most 1
   */
  public native void WA(int count, int[] lights, float[] intensities);

  /** Sets the world units to a shadow cell, rounded down to a power of two; at first 8. */
  public native void ya(int cellSize);

  /** Sets the colour of the fog before the far distance. A negative flag turns that fog off. */
  public native void Q(int colour, int flag, int unused);

  /** Starts fogging by height: a vertex is foggier the greater its y + level. */
  public native void s(int level, int colour, int unused1, int unused2);

  /** Changes the level of height fog and the fog colour. */
  public native void a(int level, int colour, int unused1, int unused2);

  /** Ends height fog and restores the fog colour from before {@link #s}. */
  public native void n();

  // Textures. The cache holds 200 textures and 200 descriptions.

  /**
   * Stores a texture's description.
   *
   * @param id 16 bits; 0xFFFF is "no texture"
   * @param tint weight, of 256, with which the colours under it are blended toward grey
   * @param brighten those colours are scaled by (256 + brighten) / 256
   * @param opaque texels of 0 are not holes
   * @param texelAlpha texels are blended by their alpha
   * @param hidden faces that use it are not drawn
   * @param uSpeed scroll in texels for every 20 ms, as is {@code vSpeed}
   * @param kind 1, 2, 7, 8 and 9 are drawn as if opaque; 4 and 8 can be translucent ground; 6 takes
   *     no point light
   * @param averageColour 16-bit HSL
   * @param combine with the face colour: 0 to 2 multiply, 3 add, 4 subtract
   * @param repeatU repeats along u, not clamped, as {@code repeatV} does along v
   */
  public native void l(
      int id, int tint, int brighten, boolean opaque, boolean texelAlpha, boolean hidden,
      int uSpeed, int vSpeed, int kind, int averageColour, int combine,
      boolean repeatU, boolean repeatV);

  /** Stores a description as {@link #l} does, with 128 x 128 texels, which it smooths. */
  public native void J(
      int id, int tint, int brighten, boolean opaque, boolean texelAlpha, boolean hidden,
      int uSpeed, int vSpeed, int kind, int averageColour, int combine,
      boolean repeatU, boolean repeatV, int[] image);

  /** Scrolls the textures drawn since the previous call to their place at a time in ms. */
  public native void u(int time);
}
