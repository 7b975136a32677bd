/**
 * A ground: square tiles over a grid of heights, with point lights and shadows of its own.
 *
 * <p>Create it, set shades with {@link #qa}, build each tile with {@link #pa}, and draw the tiles
 * far to near with {@code k.W}. With T the tile size, tile (tx, tz) spans x from tx * T and z from
 * tz * T, and grid vertex (x, z) stands at (x * T, z * T). A smaller y is higher.
 */
public class fa {
  /** Flag: textures of kind 4 and 8 are translucent, like water. */
  public static final int GROUND_FLAGKIND = 0x08;

  /** Flag: the ground takes shadows, if a tile is 1 to 128 shadow cells wide. */
  public static final int GROUND_SHADOWS = 0x10;

  /** Flag: it takes none after all, and textures with texel alpha are left out. */
  public static final int GROUND_PLAIN = 0x20;

  long nativeid;

  /**
   * Creates a ground without tiles. It keeps the shadow cell size that the context has now.
   *
   * @param width tiles along x, as {@code height} is along z
   * @param heights the y of each grid vertex, as [width + 1][height + 1]
   * @param normalHeights the same, for the slopes that are lit; border vertices have no slope
   * @param tileSize rounded down to a power of two; 128 suits lights and footprints best
   */
  public native void i(
      w context, g pool, int width, int height, int[][] heights, int[][] normalHeights,
      int tileSize, int unused, int flags);

  /** Destroys the ground, if there is one. */
  public native void p();

  /** Returns the height at a world position, or 0 off the ground. */
  public native int ca(int x, int z);

  /** Returns the height of a grid vertex. */
  public native int ua(int x, int z);

  // Tiles.

  /** Raises the shade of a grid vertex for the tiles built afterwards: 0 is none, 74 black. */
  public native void qa(int x, int z, int shade);

  /**
   * Builds a tile, lit by the context's present light, in place of any earlier one. Each array has
   * an entry for every corner of at most 85 triangles. A triangle is seen from above when it turns
   * as (0, 0), (T, 0), (T, T) does.
   *
   * @param x within the tile, 0 to T, as is {@code z}; null or empty builds nothing
   * @param y added to {@link #ca} there, which is 0 on the ground's two far edges; or null
   * @param fogDepth how deep the corner lies in height fog, or null
   * @param colour 16-bit HSL; a triangle with three of -1 shows only in the map
   * @param mapColour 16-bit HSL for the map view, or null to use {@code colour}
   * @param texture ids, blended between the corners; one of -1 makes the triangle untextured
   * @param textureScale world units to a repeat of the texture; null or 0 for T
   * @param fogColour untextured corners are blended toward it by their fog depth
   * @param fogRange the fog depth that hides a corner; with 0, height fog hides the whole tile
   * @param marked gives the tile a footprint: see {@link #OA}
   */
  public native void pa(
      int tx, int tz, int[] x, int[] y, int[] z, int[] fogDepth, int[] colour, int[] mapColour,
      int[] texture, int[] textureScale, int fogColour, int fogRange, int unused, boolean marked);

  /**
   * Frees what only {@link #qa} and {@link #pa} need, which are refused from then on. Lights added
   * afterwards take their slopes from the heights.
   */
  public native void aa();

  // Point lights. A ground takes 255 and a tile 4; further ones are ignored.

  /**
   * Adds a light to the tiles built so far. Give it an intensity with {@link #G}. A tile whose
   * first light covers one side only is cut along that diagonal for good, and shows no shadow until
   * one on it is next added or removed.
   *
   * @param radius it reaches r = radius - T / 2
   * @param cover for each tile from (x - r) / T to (x + r) / T, rounded down and on the ground or
   *     not, in rows for z likewise: 0 unlit, 1 lit, or lit only where, within the tile, z &le; x
   *     (2), x + z &le; 128 (3), z &ge; x (4) or x + z &ge; 128 (5)
   */
  public native void a(int id, int x, int y, int z, int radius, int colour, int[] cover);

  /** Sets the intensity, 0 to 1, of every light, in the order in which they were added. */
  public native void G(float[] intensities);

  /** Removes the light added last with this id, if there is one. */
  public native void N(int id);

  // Shadows, which darken textured triangles only.

  /**
   * Adds a shadow where the context's light casts the point (x, y, z) onto the plane y = 0. Does
   * nothing for a null mask, or on a ground that takes no shadows.
   */
  public native void H(pa mask, int x, int y, int z, int unused1, int unused2);

  /** Removes what {@link #H} added with the same arguments under the same light. */
  public native void ba(pa mask, int x, int y, int z, int unused1, int unused2);

  /**
   * Returns the outline of a tile's triangles as a shadow mask; null unless the tile is marked,
   * translucent or wholly invisible, and 1 to 128 shadow cells wide.
   *
   * @param reuse refilled and returned if it is large enough, or null; else {@code w.qa} is asked
   */
  public native pa OA(int tx, int tz, pa reuse);
}
