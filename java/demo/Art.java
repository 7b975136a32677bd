import java.util.function.IntBinaryOperator;

/** The little that the demo's pictures are made from: colours, noise and an alphabet. */
final class Art {
  static final String LETTERS = " .0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

  /** For each letter, 7 rows of 5 bits, a row to a digit in base 32. */
  private static final String SHAPES =
      "0000000 00000cc ehjlphe 4c4444e eh1248v u11e11u 26aiv22 vgu11he 68guhhe v124888 ehhehhe "
          + "ehhf12c ehhvhhh uhhuhhu ehggghe uhhhhhu vgguggv vgguggg ehgnhhf hhhvhhh e44444e "
          + "72222ic hikokih ggggggv hrllhhh hpljhhh ehhhhhe uhhuggg ehhhlid uhhukih fgge11u "
          + "v444444 hhhhhhe hhhhha4 hhhllrh hha4ahh hha4444 v1248gv";

  private Art() {}

  static boolean ink(int letter, int column, int row) {
    return (Character.digit(SHAPES.charAt(8 * letter + row), 32) << column & 16) != 0;
  }

  static int[] paint(int width, int height, IntBinaryOperator painter) {
    int[] pixels = new int[width * height];
    for (int i = 0; i < pixels.length; i++) {
      pixels[i] = painter.applyAsInt(i % width, i / width);
    }
    return pixels;
  }

  /** A face or ground colour: hue 0..63, saturation 0..7, lightness 0..127. */
  static int hsl(int hue, int saturation, int lightness) {
    return hue << 10 | saturation << 7 | lightness;
  }

  /** The opaque colour a fraction of the way from one to another. */
  static int mix(int from, int to, double fraction) {
    int colour = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
      colour |= (int) lerp(from >> shift & 255, to >> shift & 255, clamp(fraction)) << shift;
    }
    return colour;
  }

  static int withAlpha(int colour, double alpha) {
    return (int) (255 * clamp(alpha)) << 24 | colour & 0xFFFFFF;
  }

  static double clamp(double value) {
    return Math.max(0, Math.min(1, value));
  }

  /** A fixed random number in 0..1 for each pair. */
  static double hash(int x, int y) {
    int h = x * 0x27D4EB2D + y * 0x165667B1 + 0x5BD1E995;
    h = (h ^ h >>> 15) * 0x2C1B3C6D;
    h = (h ^ h >>> 12) * 0x297A2D39;
    return (h >>> 8) / (double) (1 << 24);
  }

  /** Smooth noise in 0..1 that repeats every 128, with features from {@code size} down. */
  static double noise(double x, double y, int size) {
    int wrap = 128 / size - 1;
    int i = (int) Math.floor(x / size);
    int j = (int) Math.floor(y / size);
    double u = ease(x / size - i);
    double top = lerp(hash(i & wrap, j & wrap), hash(i + 1 & wrap, j & wrap), u);
    double bottom = lerp(hash(i & wrap, j + 1 & wrap), hash(i + 1 & wrap, j + 1 & wrap), u);
    double value = lerp(top, bottom, ease(y / size - j));
    return size <= 2 ? value : lerp(value, noise(x + 37, y + 11, size / 2), 0.45);
  }

  static double ease(double t) {
    return t * t * (3 - 2 * t);
  }

  private static double lerp(double from, double to, double fraction) {
    return from + (to - from) * fraction;
  }
}
