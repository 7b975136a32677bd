/**
 * A renderer: the scratch space of 3D drawing. It draws at once into the target that was bound or
 * clipped last, over whatever is there; there is no depth buffer.
 */
public class k {
  long nativeid;

  /**
   * Creates a renderer.
   *
   * @param faceCapacity the most faces that a drawn model may have, at most 57345
   * @param vertexCapacity the most vertices that a drawn model or ground tile may have
   */
  public native void ya(w context, int faceCapacity, int vertexCapacity);

  /** Destroys the renderer, if there is one. */
  public native void p();

  /** Returns {@code nativeid}, which is 0 when there is no renderer. */
  public native long GA();

  /** The same as {@link #GA}. */
  public native long Q();

  /**
   * Draws a line as two triangles, both ends included, in target coordinates. All four bytes of the
   * colour are written unblended. Equal ends draw nothing.
   */
  public native void q(
      w context, int x0, int y0, int x1, int y1, int colour, int width, int unused);

  /**
   * Draws a triangle shaded between three RGB colours. The corners are measured from the top-left
   * pixel of the clip and may come in either order.
   */
  public native void YA(
      float x0, float y0, float x1, float y1, float x2, float y2, int rgb0, int rgb1, int rgb2);

  /**
   * Draws a tile of a ground through the camera; nothing where there is none, or when any part of
   * it is nearer than the near distance.
   */
  public native void W(fa ground, int tx, int tz);

  /**
   * Draws the tiles tx0 to tx1 - 1 by tz0 to tz1 - 1 from above, with x running right and z up.
   *
   * @param left of the map, from the clip's top-left pixel, as is {@code top}
   * @param scale 256 times the pixels to a tile
   * @param visible [tx - tx0][tz - tz0] is not 0 for a tile to draw; what is missing counts as 0
   */
  public native void aa(
      fa ground, int left, int top, int scale, int tx0, int tz0, int tx1, int tz1,
      byte[][] visible);

  // Models, without drawing them.

  /**
   * Tells whether a target pixel lies in the screen rectangle of one of the model's faces.
   *
   * @param quick the rectangle of the model's bounding box is enough
   */
  public native boolean ia(xa model, int x, int y, qa placement, boolean quick);

  /** Writes x, y and z in world space for each vertex of the model's pick list. */
  public native void U(xa model, int[] picks, qa placement);

  /**
   * Evens out the light at the vertices that two models have in common, when {@code b} stands at
   * (x, y, z) from {@code a}. Both need FM_SHARELIGHT; it shows when they are next lit. An object
   * that is not created raises {@link NullPointerException} here.
   */
  public native void s(xa a, xa b, int x, int y, int z, int unused);

  /**
   * Draws a model in perspective, its faces from far to near. A face is drawn only from its front,
   * where its corners turn anticlockwise on the screen (see {@link xa#P}).
   *
   * <p>The directional light is applied when the model is lit, and the placement moves and turns
   * the model as it was lit: that light turns with it. Point lights are applied at every draw,
   * where they stand. To keep the directional light where it is while a model turns, turn the
   * model itself with {@link xa#C}, which lights it again, best on a copy made afresh from a
   * template for each frame, and draw it with a placement that only moves it.
   *
   * <p>A model with more faces than the renderer's {@code faceCapacity} raises {@link
   * RuntimeException} "numf invalid", and one with more vertices than its {@code vertexCapacity}
   * "nump invalid", even when none of it is on screen. Only a model that is culled raises nothing:
   * one whose vertical axis, widened by its radius about the y axis ({@link xa#k}), is out of view.
   * Make the renderer with room for the largest model. A ground tile with more vertices than {@code
   * vertexCapacity} raises "nump invalid" in {@link #W}.
   *
   * @param placement model space to world space
   * @param screenAxis null, or an int[6] that receives, in target coordinates, x and y of each end
   *     of the model's vertical axis (least y first), its radius in pixels, and 1. It is left alone
   *     when the model is out of view or both ends lie before the near distance.
   */
  public native void MA(xa model, qa placement, int[] screenAxis, int unused);

  /**
   * The same as {@link #MA}, but for a parallel projection.
   *
   * @param divisor takes the place of every depth in the projection; -1 is perspective
   */
  public native void LA(xa model, qa placement, int[] screenAxis, int divisor, int unused);

  /**
   * Draws models as {@link #LA} draws one, with all their faces sorted together. Null elements are
   * skipped. Two or more models get no point lights. The context must have a pool attached. Models
   * with more than 65535 faces between them raise "numf invalid", and with more than 65536 drawn
   * vertices "nump invalid": draw them in smaller groups.
   */
  public native void va(
      w context, xa[] models, qa placement, int[] screenAxis, int divisor, int unused);

  /**
   * Draws a model as {@link #MA} does, with particles sorted among its faces. They are given as for
   * {@link #J}, are not moved by the placement, and are drawn only when the model is.
   *
   * @param priorities 0 to 11 for each particle; they count only when the faces have priorities
   * @param picks receives x, y and z in world space of the model's pick triangles and pick points
   */
  public native void FA(
      w context, xa model, qa placement, int[] screenAxis, int unused,
      int[] positions, int[] colours, int[] sizes, short[] textureIds, byte[] priorities, int count,
      int[] picks);

  /**
   * Draws models as {@link #va} does in perspective, with particles as for {@link #FA}. The picks
   * of each model follow those of the one before.
   */
  public native void D(
      w context, xa[] models, qa placement, int[] screenAxis, int unused,
      int[] positions, int[] colours, int[] sizes, short[] textureIds, byte[] priorities, int count,
      int[] picks);

  /**
   * Draws, unsorted, those points whose centres the camera, clip and distances of the context show.
   *
   * @param positions x, y and z of each point in world space, with 12 fraction bits
   * @param colours ARGB, blended by alpha
   * @param sizes a point is size / 4 / depth pixels wide, and twice that with a texture
   * @param textureIds -1 for a filled circle
   * @param count at most 8191
   */
  public native void J(
      w context, int[] positions, int[] colours, int[] sizes, short[] textureIds, int count);
}
