import java.util.function.IntBinaryOperator;

/** The demo's textures. An ordinal is the id that the library asks for. */
enum Texture {
  GRASS(Art.hsl(15, 3, 38), (u, v) -> speckled(0x8CB850, 0xB8DC68, u, v, 4)),
  SAND(Art.hsl(7, 3, 70), (u, v) -> speckled(0xE8D8A0, 0xFFF8D0, u, v, 4)),
  EARTH(Art.hsl(5, 3, 40), (u, v) -> speckled(0xD0B080, 0xF8DCA8, u, v, 4)),
  ROCK(Art.hsl(6, 0, 48), (u, v) -> speckled(0x7C8494, 0xF0F8FF, u, v, 32)),
  WATER(Art.hsl(36, 4, 44), (u, v) -> speckled(0x0058D0, 0x48B4FF, u, v * 2, 32)),
  LEAVES(0, (u, v) -> speckled(0x505050, 0xFFFFFF, u, v, 16)),
  TILES(0, (u, v) -> courses(0x8A3420, 0xD8703C, 0x481810, u, v)),
  STONE(0, (u, v) -> courses(0xD0CCC0, 0xFFFCF0, 0x98948C, u, v)),
  SPARK(0, (u, v) -> Art.withAlpha(0xFFFFFF, 1.2 - Math.hypot(u - 64, v - 64) / 50));

  /** The colour on the map. */
  final int average;

  final IntBinaryOperator painter;

  Texture(int average, IntBinaryOperator painter) {
    this.average = average;
    this.painter = painter;
  }

  /** Ground of kind 4 can be seen through. */
  int kind() {
    return this == WATER ? 4 : 0;
  }

  private static int speckled(int dark, int light, int u, int v, int size) {
    return Art.mix(dark, light, 1.4 * Art.noise(u, v, size) + 0.6 * Art.hash(u, v) - 0.5);
  }

  private static int courses(int dark, int light, int joint, int u, int v) {
    int along = u + v / 16 % 2 * 8;
    boolean inJoint = v % 16 < 3 || along % 16 < 2;
    return Art.mix(inJoint ? joint : dark, light, inJoint ? 0 : Art.hash(along / 16 % 8, v / 16));
  }
}
