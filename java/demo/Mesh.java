import java.util.ArrayList;
import java.util.List;

/** Collects shapes and builds a model of them. Heights are given upward; a model's y runs down. */
final class Mesh {
  static final int FUNCTIONS = xa.FM_ANIMATE_VERTICES | xa.FM_GETSHADOW;

  private final List<int[]> vertices = new ArrayList<>(); // x, y, z, label
  private final List<int[]> faces = new ArrayList<>(); // as quad() lists them
  private final List<int[]> mappings = new ArrayList<>(); // vertices at (0, 0), (1, 0), (0, 1)
  private int colour;
  private int texture;
  private int label;

  /** What follows has this colour, and the texture unless that is null. */
  Mesh paint(int colour, Texture texture) {
    this.colour = colour;
    this.texture = texture == null ? -1 : texture.ordinal();
    return this;
  }

  /** What follows is moved by animation steps that name this label. */
  Mesh label(int label) {
    this.label = label;
    return this;
  }

  /** A smooth body about an upright axis, from pairs of radius and height going up. */
  Mesh lathe(int x, int z, int... profile) {
    int sides = 8;
    int first = vertices.size();
    for (int ring = 0; ring < profile.length / 2; ring++) {
      for (int side = 0; side < sides; side++) {
        double angle = 2 * Math.PI * side / sides;
        int radius = profile[2 * ring];
        vertex(x + radius * Math.cos(angle), profile[2 * ring + 1], z + radius * Math.sin(angle));
        int here = first + ring * sides + side;
        int next = first + ring * sides + (side + 1) % sides;
        if (ring > 0) {
          quad(here - sides, next - sides, next, here, false);
        }
      }
    }
    return this;
  }

  /** A box from its half sizes; a {@code topZ} of 0 narrows it to a ridge. */
  Mesh block(int x, int z, int bottom, int top, int halfX, int halfZ, int topX, int topZ) {
    int first = vertices.size();
    for (int corner = 0; corner < 4; corner++) {
      int signX = corner == 1 || corner == 2 ? 1 : -1;
      int signZ = corner < 2 ? -1 : 1;
      vertex(x + signX * halfX, bottom, z + signZ * halfZ);
      vertex(x + signX * topX, top, z + signZ * topZ);
      int here = first + 2 * corner;
      int next = first + 2 * (corner + 1) % 8;
      quad(here, next, next + 1, here + 1, true);
    }
    quad(first + 1, first + 3, first + 5, first + 7, true);
    return this;
  }

  Mesh box(int x, int z, int bottom, int top, int halfX, int halfZ) {
    return block(x, z, bottom, top, halfX, halfZ, halfX, halfZ);
  }

  /** A door or window: a rectangle that is seen only from smaller z. */
  Mesh panel(int x, int z, int bottom, int top, int halfX) {
    int first = vertices.size();
    for (int corner = 0; corner < 4; corner++) {
      vertex(corner == 1 || corner == 2 ? x + halfX : x - halfX, corner < 2 ? bottom : top, z);
    }
    quad(first, first + 1, first + 2, first + 3, true);
    return this;
  }

  private void vertex(double x, int height, double z) {
    vertices.add(new int[] {(int) Math.round(x), -height, (int) Math.round(z), label});
  }

  /** The corners run anticlockwise, seen from outside. */
  private void quad(int a, int b, int c, int d, boolean flat) {
    int mapping = mappings.size();
    mappings.add(new int[] {a, b, d});
    faces.add(new int[] {a, b, c, colour, texture, mapping, flat ? 1 : 0, label});
    faces.add(new int[] {a, c, d, colour, texture, mapping, flat ? 1 : 0, label});
  }

  /** With {@code layered}, shapes are drawn in the order of their labels, not by depth alone. */
  xa build(w context, g pool, boolean layered) {
    xa model = new xa();
    int count = vertices.size();
    model.P(
        context, pool,
        count, count, ints(vertices, 0), ints(vertices, 1), ints(vertices, 2), ints(vertices, 3),
        null,
        faces.size(), shorts(faces, 0), shorts(faces, 1), shorts(faces, 2), bytes(faces, 6),
        layered ? bytes(faces, 7) : null, null, bytes(faces, 5), shorts(faces, 3), shorts(faces, 4),
        null, 0, null,
        mappings.size(), new byte[mappings.size()],
        shorts(mappings, 0), shorts(mappings, 1), shorts(mappings, 2),
        null, null, null, null, null, null, null, null,
        null, 0, 0,
        FUNCTIONS, xa.RF_POINTLIGHTS, /* ambient= */ 84, /* contrast= */ 768, null);
    return model;
  }

  static int[] ints(List<int[]> rows, int column) {
    return rows.stream().mapToInt(row -> row[column]).toArray();
  }

  private static short[] shorts(List<int[]> rows, int column) {
    short[] values = new short[rows.size()];
    for (int i = 0; i < values.length; i++) {
      values[i] = (short) rows.get(i)[column];
    }
    return values;
  }

  private static byte[] bytes(List<int[]> rows, int column) {
    byte[] values = new byte[rows.size()];
    for (int i = 0; i < values.length; i++) {
      values[i] = (byte) rows.get(i)[column];
    }
    return values;
  }
}
