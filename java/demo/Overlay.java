import java.util.Arrays;
import java.util.Locale;

/** The 2D drawing over the scene: a panel of text and sprites, and a map that turns. */
final class Overlay {
  private static final int REPLACE = 0;
  private static final int BLEND = 1;
  private static final int ADD = 2;
  private static final int MODULATE = 0;
  private static final int PLAIN = 1;
  private static final int TINT = 2;

  private static final int GOLD = 0xFFE8C070;
  private static final int PAPER = 0xFFF0E8D8;
  private static final int RED = 0xFFFF6050;
  private static final int RADIUS = 80;
  private static final int MAP_SIZE = 4 * Terrain.TILES;

  private final w context;
  private final k renderer;
  private final World world;
  private final ra font = new ra();
  private final ga titleFont = new ga();
  private final byte[] north = glyphs(1)[Art.LETTERS.indexOf('N')];
  private final va disc = new va();
  private final ca map = new ca();
  private final q braid = new q();
  private final v orb = new v();
  private final v glass = new v();

  Overlay(w context, g pool, k renderer, World world) {
    this.context = context;
    this.renderer = renderer;
    this.world = world;

    int[] gilding = Art.paint(8, 1, (shade, y) -> Art.mix(0xFFFFD0, 0xD08020, shade / 7.0));
    font.va(context, pool, glyphs(2), each(10), each(14), each(0), each(0));
    titleFont.X(context, pool, glyphs(4), gilding, each(20), each(28), each(0), each(0));

    int[] halves = Art.paint(1, 2 * RADIUS, (x, y) -> (int) Math.sqrt(y * (2 * RADIUS - y)));
    int[] starts = Arrays.stream(halves).map(half -> RADIUS - half).toArray();
    disc.BA(context, pool, 0, 0, starts, Arrays.stream(halves).map(half -> 2 * half).toArray());

    byte[] weave = new byte[8 * 8];
    for (int i = 0; i < weave.length; i++) {
      weave[i] = (byte) Math.max(0, 9 - 2 * (Math.abs(i % 8 - 3.5) + Math.abs(i / 8 - 3.5)));
    }
    braid.DA(context, pool, gilding, weave, 0, 8, 8, 8);
    orb.ta(context, pool, Art.paint(32, 32, Overlay::orb), 0, 32, 32, 32);
    int side = 2 * RADIUS;
    int[] glare = Art.paint(side, side, (x, y) -> Art.withAlpha(PAPER, 0.5 - (x + y) / 250.0));
    glass.ta(context, pool, glare, 0, side, side, side);

    // The map is drawn once, into a sprite that is bound as the target.
    byte[][] visible = new byte[Terrain.TILES][Terrain.TILES];
    Arrays.stream(visible).forEach(row -> Arrays.fill(row, (byte) 1));
    map.n(context, pool, MAP_SIZE, MAP_SIZE);
    context.ea(map);
    for (fa ground : new fa[] {world.terrain.land, world.terrain.lake}) {
      renderer.aa(ground, 0, 0, 4 << 8, 0, 0, Terrain.TILES, Terrain.TILES, visible);
    }
  }

  private static int orb(int x, int y) {
    int shaded = Art.mix(0xFFFFFF, 0x404040, Math.hypot(x - 11, y - 10) / 22);
    return Art.withAlpha(shaded, 15.5 - Math.hypot(x - 15.5, y - 15.5));
  }

  private static int[] each(int value) {
    return Art.paint(Art.LETTERS.length(), 1, (x, y) -> value);
  }

  /** A byte of ink is the number of its row, which picks the colour in a palette font. */
  private static byte[][] glyphs(int zoom) {
    byte[][] glyphs = new byte[Art.LETTERS.length()][5 * zoom * 7 * zoom];
    for (int letter = 0; letter < glyphs.length; letter++) {
      for (int i = 0; i < glyphs[letter].length; i++) {
        int row = i / (5 * zoom) / zoom;
        glyphs[letter][i] = (byte) (Art.ink(letter, i / zoom % 5, row) ? row + 1 : 0);
      }
    }
    return glyphs;
  }

  void draw(int width, int height, double frameMillis) {
    drawPanel(16, height - 166, frameMillis);
    drawMap(width - RADIUS - 24, height - RADIUS - 24);
  }

  private void drawPanel(int x, int y, double frameMillis) {
    context.P(x, y, 280, 150, 0xC0181420, BLEND);
    braid.la(x, y - 4, 280, 8, PLAIN, 0, BLEND);
    braid.la(x, y + 146, 280, 8, PLAIN, 0, BLEND);
    for (int i = 0; i < 7; i++) {
      titleFont.B(Art.LETTERS.indexOf("TEMPERA".charAt(i)), x + 16 + 24 * i, y + 18, 0, false);
    }
    context.A(x + 16, y + 56, x + 264, y + 56, 0x80E8C070, BLEND);
    write(x + 16, y + 68, String.format(Locale.ROOT, "%5.1f MS A FRAME", frameMillis));
    write(x + 16, y + 92, String.format(Locale.ROOT, "%5d TRIANGLES", context.OA()));
    write(x + 16, y + 116, String.format(Locale.ROOT, "%5d MODELS", context.Y()));
    orb.ya(x + 220, y + 10, 42, 42, MODULATE, 0xFFFF9040, BLEND);
    orb.W(x + 230, y + 68, TINT, 0x902060FF, BLEND);
    orb.W(x + 230, y + 104, MODULATE, 0xFF60FF70, BLEND);
  }

  private void write(int x, int y, String text) {
    for (int i = 0; i < text.length(); i++) {
      font.B(Art.LETTERS.indexOf(text.charAt(i)), x + 12 * i, y, PAPER, 0);
    }
  }

  private void drawMap(int x, int y) {
    context.ZA(x, y, RADIUS + 8, 0xC0181420, BLEND);
    context.ZA(x, y, RADIUS + 3, GOLD, REPLACE);
    context.ra(0, disc, x - RADIUS, y - RADIUS);
    for (int i = 0; i < 3; i++) {
      font.QA(Art.LETTERS.indexOf("MAP".charAt(i)), x - RADIUS - 28, y + 7 - 12 * i, PAPER, 0);
    }
    float sin = (float) Math.sin(world.heading) * MAP_SIZE / 2;
    float cos = (float) Math.cos(world.heading) * MAP_SIZE / 2;
    map.LA(
        x - cos - sin, y + sin - cos, x + cos - sin, y - sin - cos, x - cos + sin, y + sin + cos,
        disc, x - RADIUS, y - RADIUS);
    context.NA(x, y + 39, x - 110, y - 146, 0x80FFFFFF, BLEND, disc, x - RADIUS, y - RADIUS);
    context.NA(x, y + 39, x + 110, y - 146, 0x80FFFFFF, BLEND, disc, x - RADIUS, y - RADIUS);
    renderer.q(context, x, y + 39, x, y + 24, GOLD, 2, 0);
    context.ZA(x, y + 39, 5, 0xFFC08040, ADD);
    glass.c(x - RADIUS, y - RADIUS, disc, x - RADIUS, y - RADIUS);

    // North, on the rim.
    float northX = x - sin * RADIUS / (MAP_SIZE / 2);
    float northY = y - cos * RADIUS / (MAP_SIZE / 2);
    orb.H(northX - 18, northY, northX, northY - 18, northX, northY + 18, MODULATE, RED, BLEND);
    context.K((int) northX - 5, (int) northY - 7, 10, 14, 0, PAPER, north, 5, BLEND);
  }
}
