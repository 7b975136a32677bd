/**
 * A model: a mesh of triangles. A client builds a template once, and for each pose makes a cheap
 * copy of it, animates or edits that, and draws it with a {@link k}.
 *
 * <p>The function mask lists the changes that a model permits; it can only lose bits. An edit
 * without its bits raises {@link IllegalStateException}. A model is lit when it is first drawn, and
 * keeps that light until an edit says otherwise; a placement that turns it turns its light too (see
 * {@link k#MA}). Angles have 16384 steps to a turn, and colours here are 16-bit HSL: 6 bits of hue,
 * 3 of saturation and 7 of lightness, from the top bit down ({@code hue << 10 | saturation << 7 |
 * lightness}).
 */
public class xa {
  // Bits of the function mask.
  public static final int FM_POSITION_X = 0x1;
  public static final int FM_POSITION_Y = 0x2;
  public static final int FM_POSITION_Z = 0x4;
  public static final int FM_NORMALS = 0x8;
  public static final int FM_MIRROR = 0x10;
  public static final int FM_ANIMATE_VERTICES = 0x20;
  public static final int FM_ANIMATE_COLOUR = 0x80;
  public static final int FM_ANIMATE_TRANSPARENCY = 0x100;
  public static final int FM_ANIMATE_NORMALS = 0x200;
  public static final int FM_ANIMATE_EFFECTS = 0x400;

  /** With either of these, a copy is lit afresh, by its own ambient and contrast. */
  public static final int FM_RELIGHT_A = 0x1000, FM_RELIGHT_B = 0x2000;

  public static final int FM_RECOLOUR = 0x4000;
  public static final int FM_RETEXTURE = 0x8000;
  public static final int FM_SHARELIGHT = 0x10000;
  public static final int FM_GETSHADOW = 0x40000;

  /** Render flag: the context's point lights shine on the model. */
  public static final int RF_POINTLIGHTS = 0x10;

  /** Render flag: faces whose texture has texel alpha are built untextured. */
  public static final int RF_PLAIN = 0x40;

  long nativeid;

  // Life and copies.

  /** Creates an empty model, to be the destination or the storage of copies. */
  public native void oa(w context);

  /**
   * Builds a model. Arrays marked optional may be null, as may one of which nothing is read. A
   * label is 0 to 255, or negative for none.
   *
   * @param drawnVertexCount the leading vertices, which alone may be corners
   * @param vertexLabels optional; kept under FM_ANIMATE_VERTICES, for at most 65535 vertices
   * @param vertexLayers optional bit sets for {@link #aa}, as are {@code faceLayers}
   * @param faceCount at most 16768
   * @param a with {@code b} and {@code c}, the vertices of each face, anticlockwise as seen on the
   *     screen, where y runs down, when the face is turned toward the camera; from behind they turn
   *     clockwise and the face is not drawn
   * @param renderTypes optional: 0 smooth, 1 flat, 2 not drawn
   * @param priorities optional, 0 to 11: lower ones are drawn first; 10 and 11 go by depth
   * @param transparencies optional: 0 is opaque and 255 not drawn
   * @param mappings optional: the number of each face's texture mapping, 255 for none
   * @param textures optional, -1 for none; a texture without a description counts as none
   * @param faceLabels optional; kept under FM_ANIMATE_COLOUR or FM_ANIMATE_TRANSPARENCY
   * @param priority that of all its faces when it is drawn merged with others; 255 for none
   * @param mappingTypes 0 plane, 1 cylinder, 2 cube, 3 sphere
   * @param p with {@code m} and {@code n}: for a plane, the vertices at (0, 0), (1, 0) and (0, 1)
   *     of the texture; otherwise the axis, with (p, n) its bearing and m / 32767 its y
   * @param scale1 with {@code scale2} and {@code scale3}: for a cube, the size of the texture along
   *     each axis in 64ths; for a sphere, a stretch in 1024ths; for a cylinder, a squash in
   *     1024ths, the texture's height in 64ths, and its repeats around in 1024ths
   * @param rotations about the axis, 256 steps to a turn
   * @param directions quarter turns of the texture
   * @param offset1 in 256ths of the texture; only a cube has {@code offset2} and {@code offset3}
   * @param picks three vertices for each of {@code pickTriangles}, then one for each of {@code
   *     pickPoints}; see {@link k#U}
   * @param ambient scales the lightness of the faces, 128 for 1
   * @param contrast divides the directional light, 768 for 1 on smooth faces and 512 on flat ones
   * @param effects optional: for each sprite on a face its face, half width, half height, texture,
   *     preblend mode, blend mode and whether it replaces the face; after all these, their labels
   */
  public native void P(
      w context, g pool,
      int vertexCount, int drawnVertexCount, int[] x, int[] y, int[] z,
      int[] vertexLabels, short[] vertexLayers,
      int faceCount, short[] a, short[] b, short[] c,
      byte[] renderTypes, byte[] priorities, byte[] transparencies, byte[] mappings,
      short[] colours, short[] textures, int[] faceLabels, int priority, short[] faceLayers,
      int mappingCount, byte[] mappingTypes, short[] p, short[] m, short[] n,
      int[] scale1, int[] scale2, int[] scale3, byte[] rotations, byte[] directions,
      int[] offset1, int[] offset2, int[] offset3,
      int[] picks, int pickTriangles, int pickPoints,
      int functionMask, int renderFlags, int ambient, int contrast, int[] effects);

  /** Destroys the model, if there is one. Its copies live on. */
  public native void p();

  /**
   * Copies this model. The copy shares all that its mask cannot change.
   *
   * @param storage lends the arrays that the copy may change, so that only its first copies
   *     allocate; its next copy overwrites them. It may be the destination.
   * @param functionMask the copy's, a subset of this model's
   * @param extraRoom storage for render types is made with room for 100 more faces
   * @param prepare this model computes its normals and light first, once for all its copies
   */
  public native void SA(
      xa destination, xa storage, int functionMask, boolean extraRoom, boolean prepare);

  /** Returns the function mask. */
  public native int RA();

  /** Narrows the function mask. Giving up FM_SHARELIGHT shows hidden faces and lights again. */
  public native void D(int functionMask);

  // Animation. It does not ask the mask: a copy without the bit for a step changes its template.

  /** Starts a pose with the pivot at the origin; false when no vertices are labelled. */
  public native boolean h();

  /**
   * Applies one step to the vertices, faces or effects that have one of the labels. A label named
   * twice applies the step twice; labels that name more than 2^24 items between them, counting an
   * item once for each label that names it, are refused.
   *
   * @param type 0 puts the pivot at their mean plus (x, y, z); 1 moves; 2 rotates about the pivot;
   *     3 scales about it, 128 for 1; 5 adds 8 x to the transparency; 7 adds to hue, saturation and
   *     lightness; 8 moves effects; 9 turns them by x; 10 scales them, 128 for 1
   * @param flags bit 0 rotates about x, z, y in place of z, x, y
   * @param normals a rotation turns the normals too, which needs FM_ANIMATE_NORMALS
   */
  public native void va(int type, int[] labels, int x, int y, int z, int flags, boolean normals);

  /**
   * Like {@link #va}, for the vertices and faces that have a layer in {@code layerMask}.
   *
   * @param transform null, or the frame in which types 1 to 3 act: a 3 x 3 matrix by rows and, for
   *     2 and 3, an outer offset (x, y, z) and an inner one (x, y). An int v stands for 32768.0 /
   *     (v &amp; 0x7FFF) + (v &gt;&gt; 15). In a frame z turns the other way, normals stay, and the
   *     scale for 1 is 1.
   */
  public native void aa(
      int type, int[] labels, int x, int y, int z, boolean normals, int layerMask, int[] transform);

  /** Applies a step of {@link #va} to the whole model. */
  public native void za(int type, int x, int y, int z);

  /** Ends a pose: renews the bounds, and the light if colours have changed. */
  public native void KA();

  // Edits. Each needs the FM_POSITION bits of the coordinates that it changes.

  /** Rotates about the x axis, y toward z. The light turns with the model. */
  public native void W(int angle);

  /** Rotates about the y axis, z toward x. The light turns with the model. */
  public native void ma(int angle);

  /** Rotates about the z axis, y toward x. The light turns with the model. */
  public native void K(int angle);

  /** Like {@link #W}, with the normals (FM_NORMALS); keeps the bounds. */
  public native void o(int angle);

  /** Like {@link #ma}, with the normals (FM_NORMALS); the model is lit again. */
  public native void C(int angle);

  /** Like {@link #K}, with the normals (FM_NORMALS); keeps the bounds. */
  public native void i(int angle);

  /** Moves the model. The bounds stay as they were until {@link #KA}. */
  public native void a(int x, int y, int z);

  /** Mirrors in z (FM_MIRROR); the model is lit again. */
  public native void L();

  /** Scales each axis, 128 for 1, and rounds the scaled coordinates down. */
  public native void n(int x, int y, int z);

  /** Replaces a face colour (FM_RECOLOUR); the model is lit again. */
  public native void q(int oldColour, int newColour);

  /** Replaces a texture below 0x8000 (FM_RETEXTURE); lit again for a new tint, if it can be. */
  public native void u(int oldTexture, int newTexture);

  /** Sets the ambient value for the next lighting. */
  public native void X(int ambient);

  /** Sets the contrast for the next lighting. */
  public native void A(int contrast);

  /**
   * Fits the model, which stands at (x, y, z), to a ground (FM_POSITION_Y; mode 3 needs all three).
   * Does nothing for a null ground, or where the model reaches off it or into its last tiles.
   *
   * @param mode 1 moves each vertex by the ground under it, and 2 less so the higher it is; 3 tilts
   *     the model; 4 hangs it from {@code upper}; 5 stretches it from the ground to {@code upper}
   * @param packed for mode 2 the 65536ths of the model's height from which nothing moves; for mode
   *     3, from the lowest byte, the base's size along x and z in fours and the greatest tilt about
   *     x and z in 64 steps, or 0 for any
   * @param upper a ground of the same size, or null
   */
  public native void da(int mode, int packed, fa ground, fa upper, int x, int y, int z);

  // Queries. The bounds are those of the drawn vertices, in 16 bits.

  /** Returns the ambient value. */
  public native int Y();

  /** Returns the contrast. */
  public native int pa();

  /** Returns the radius about the y axis. */
  public native int k();

  /** Returns the radius about the origin. */
  public native int g();

  /** Returns the least x. */
  public native int ta();

  /** Returns the greatest x. */
  public native int MA();

  /** Returns the least y, which is the top. */
  public native int B();

  /** Returns the greatest y. */
  public native int l();

  /** Returns the least z. */
  public native int Z();

  /** Returns the greatest z. */
  public native int S();

  /**
   * Returns the least and greatest x, y (from the clip's top-left pixel) and depth of the drawn
   * vertices beyond the near distance, or null when the model has no drawn vertices.
   *
   * @param divisor from 1 on, takes the place of the depth in the projection
   */
  public native int[] sa(qa placement, int divisor);

  /**
   * Returns the model's shadow on the plane y = 0 (FM_GETSHADOW), or null when it has none. Of a
   * shadow whose faces cover more than 2^28 cells between them, the last faces are left out.
   *
   * @param reuse null, or a mask that is refilled and returned if it is large enough
   */
  public native pa EA(pa reuse);
}
