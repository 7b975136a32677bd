import java.util.Arrays;

/** Collects the arguments of {@link xa#P}. Set the optional ones directly. */
final class ModelBuilder {
  static final int ALL_FUNCTIONS = 0x7FFFF;
  static final int MID_GREY = 64;

  int[] x = {}, y = {}, z = {};
  short[] a = {}, b = {}, c = {}, colours = {};
  int undrawnVertices;

  int[] vertexLabels, faceLabels, picks, effects;
  short[] vertexLayers, faceLayers, textures;
  byte[] renderTypes, priorities, transparencies, mappings;
  int pickTriangles, pickPoints, renderFlags;
  int priority = 255, functionMask = ALL_FUNCTIONS, ambient = 128, contrast = 768;

  byte[] mappingTypes = {}, rotations, directions;
  short[] p, m, n;
  int[] scale1, scale2, scale3, offset1, offset2, offset3;

  /** Adds a vertex and returns its number. */
  int vertex(int vx, int vy, int vz) {
    x = with(x, vx);
    y = with(y, vy);
    z = with(z, vz);
    return x.length - 1;
  }

  ModelBuilder face(int va, int vb, int vc, int colour) {
    a = with(a, va);
    b = with(b, vb);
    c = with(c, vc);
    colours = with(colours, colour);
    return this;
  }

  /** Adds two faces, with four vertices, that face a camera at the origin from a positive depth. */
  ModelBuilder quad(int left, int top, int right, int bottom, int depth, int colour) {
    int first = vertex(left, top, depth);
    vertex(left, bottom, depth);
    vertex(right, bottom, depth);
    vertex(right, top, depth);
    return face(first, first + 1, first + 2, colour).face(first, first + 2, first + 3, colour);
  }

  xa build(Stage on) {
    return build(on.context, on.pool, new xa());
  }

  xa build(w context, g pool, xa model) {
    model.P(
        context, pool, x.length, x.length - undrawnVertices, x, y, z, vertexLabels, vertexLayers,
        a.length, a, b, c, renderTypes, priorities, transparencies, mappings, colours, textures,
        faceLabels, priority, faceLayers, mappingTypes.length, mappingTypes, p, m, n,
        scale1, scale2, scale3, rotations, directions, offset1, offset2, offset3,
        picks, pickTriangles, pickPoints, functionMask, renderFlags, ambient, contrast, effects);
    return model;
  }

  private static int[] with(int[] array, int value) {
    int[] longer = Arrays.copyOf(array, array.length + 1);
    longer[array.length] = value;
    return longer;
  }

  private static short[] with(short[] array, int value) {
    short[] longer = Arrays.copyOf(array, array.length + 1);
    longer[array.length] = (short) value;
    return longer;
  }
}
