/** The demo's models. */
final class Shapes {
  static final int HIP = 30;
  static final int SHOULDER = 54;

  private static final int WHITE = Art.hsl(0, 0, 127);
  private static final int WOOD = Art.hsl(4, 3, 40);
  private static final int LAMPLIGHT = Art.hsl(7, 7, 110);

  private Shapes() {}

  static Mesh pine() {
    Mesh pine = new Mesh().paint(WOOD, null).lathe(0, 0, 7, -8, 5, 36);
    pine.paint(Art.hsl(21, 3, 56), Texture.LEAVES);
    for (int tier = 0; tier < 4; tier++) {
      int radius = 44 - 9 * tier;
      int base = 26 + 27 * tier;
      pine.label(1 + tier).lathe(0, 0, 0, base + 4, radius, base, 0, 84 + 23 * tier);
    }
    return pine;
  }

  static Mesh oak() {
    Mesh oak = new Mesh().paint(WOOD, null).lathe(0, 0, 10, -8, 6, 14, 6, 50);
    oak.label(1).paint(Art.hsl(10, 5, 72), Texture.LEAVES);
    return oak.lathe(0, 0, 0, 38, 30, 44, 46, 68, 42, 92, 24, 114, 0, 120);
  }

  static Mesh house(int extra) {
    int half = 52 + extra / 2;
    Mesh house = new Mesh().paint(WHITE, Texture.STONE).box(0, 0, -10, 72, half, 48);
    house.label(1).paint(WOOD, null).panel(0, -48, -10, 48, 13);
    house.paint(LAMPLIGHT, null).panel(-34, -48, 28, 50, 8).panel(34, -48, 28, 50, 8);
    house.label(2).paint(WHITE, Texture.TILES).block(0, 0, 66, 122, half + 10, 58, half - 26, 0);
    return house.label(3).paint(WHITE, Texture.STONE).box(12, 0, 118, 142, 8, 7);
  }

  static Mesh tower() {
    Mesh tower = new Mesh().paint(WHITE, Texture.STONE);
    tower.lathe(0, 0, 54, -30, 50, 30, 47, 90, 45, 150, 56, 162, 56, 200);
    return tower.label(1).paint(WHITE, Texture.TILES).lathe(0, 0, 68, 196, 34, 240, 0, 300);
  }

  static Mesh hearth() {
    Mesh hearth = new Mesh().paint(WOOD, null).box(0, 0, 0, 5, 15, 3).box(0, 0, 3, 8, 3, 15);
    hearth.paint(Art.hsl(0, 0, 70), null);
    for (int stone = 0; stone < 9; stone++) {
      double angle = 2 * Math.PI * stone / 9;
      hearth.lathe((int) (23 * Math.cos(angle)), (int) (23 * Math.sin(angle)), 7, 0, 5, 6, 0, 8);
    }
    return hearth;
  }

  /** Labels 1 and 2 are the legs, 3 and 4 the arms. It faces along z. */
  static Mesh figure() {
    int coat = Art.hsl(39, 5, 70);
    Mesh figure = new Mesh().paint(coat, null).lathe(0, 0, 11, HIP - 4, 8, 40, 10, SHOULDER, 0, 58);
    figure.paint(Art.hsl(4, 5, 127), null).lathe(0, 0, 0, 56, 6, 59, 7, 67);
    figure.paint(Art.hsl(0, 6, 70), null).lathe(0, 0, 12, 66, 6, 69, 0, 84);
    for (int side = 0; side < 2; side++) {
      int sign = 2 * side - 1;
      figure.label(1 + side).paint(WOOD, null).box(5 * sign, 0, 0, HIP, 3, 3);
      figure.label(3 + side).paint(coat, null).box(12 * sign, 0, HIP, SHOULDER, 2, 3);
    }
    return figure.paint(LAMPLIGHT, null).lathe(12, 0, 0, 17, 5, 19, 5, 26, 0, 30);
  }
}
