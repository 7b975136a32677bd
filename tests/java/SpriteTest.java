import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

class SpriteTest extends Stage {
  static final int OPAQUE = 0xFF000000;

  // Each shows the rows "12" and "34".
  final q indexed = new q();
  final ca keyed = new ca();
  final v alpha = new v();

  @BeforeEach
  void createSprites() {
    indexed.DA(context, pool, new int[] {0, 4, 3, 2, 1}, new byte[] {0, 4, 3, 0, 2, 1}, 1, 3, 2, 2);
    int[] opaque = {0, OPAQUE, OPAQUE + 2, 0, OPAQUE + 3, OPAQUE + 4};
    keyed.e(context, pool, opaque, 1, 3, 2, 2);
    alpha.ta(context, pool, new int[] {0, 1, 2, 0, 3, 4}, 1, 3, 2, 2);
  }

  @AfterEach
  void destroySprites() {
    indexed.p();
    keyed.p();
    alpha.p();
  }

  // The three classes have methods of the same names, but no common type.
  static Object call(Object sprite, String name, Object... arguments) throws Exception {
    return Arrays.stream(sprite.getClass().getDeclaredMethods())
        .filter(method -> method.getName().equals(name))
        .findAny()
        .orElseThrow()
        .invoke(sprite, arguments);
  }

  @Test
  void everyFormatHasItsSizeAndItsDraws() throws Exception {
    for (Object sprite : List.of(indexed, keyed, alpha)) {
      context.t(0);
      call(sprite, "ya", 0, 0, 4, 2, 1, 0, 0);
      call(sprite, "la", 5, 0, 5, 3, 1, 0, 0);
      call(sprite, "H", 13f, 0f, 13f, 2f, 11f, 0f, 1, 0, 0);
      call(sprite, "ha", 1, 2, 3, 5);
      call(sprite, "W", 0, 1, 1, 0, 0);
      assertPicture(
          "1122.12121.31.",
          "3344.34343.42.",
          ".....12121....",
          ".12...........",
          ".34...........");

      int[] border = new int[4];
      call(sprite, "ja", (Object) border);
      assertArrayEquals(new int[] {1, 2, 3, 5}, border);
      assertEquals(
          List.of(2, 2, 6, 9),
          List.of(call(sprite, "YA"), call(sprite, "ZA"), call(sprite, "RA"), call(sprite, "Q")));
    }
  }

  @Test
  void masksArePlacedAsEachDrawSays() {
    va mask = mask(new int[] {0}, new int[] {1});
    alpha.SA(0, 0, 2, 1, new int[] {0x10000050, 0x10000060}, 0, 0);
    context.ba(1, 0, WIDTH, HEIGHT);
    indexed.XA(2, 0, mask, 2, 0);
    keyed.pa(2, 1, mask, 2, 1);
    alpha.c(2, 2, mask, 2, 2);
    indexed.Z(5, 0, 7, 0, 5, 2, mask, 5, 0);
    keyed.LA(5, 1, 7, 1, 5, 3, mask, 5, 1);
    alpha.HA(5, 2, 7, 2, 5, 4, mask, 5, 2);
    assertPicture("..1..1.", "...2.1.");
    assertArrayEquals(new int[] {0, 0x1000006, 0, 0x1000005, 0}, context.sa(2, 2, 5, 1));
  }

  @Test
  void theArithmeticKeepsItsRoundings() {
    alpha.SA(0, 0, 2, 1, new int[] {-1, OPAQUE}, 0, 0);
    alpha.W(0, 0, 1, 0, 0);
    v grabbed = new v();
    grabbed.OA(context, pool, 0, 0, 2, 2);
    context.t(0);
    alpha.W(0, 0, 1, 0, 1);
    grabbed.W(2, 0, 2, 0x80FFFFFF, 0);
    grabbed.H(4, 0, 6, 0, 4, 2, 2, 0x80FFFFFF, 0);
    assertArrayEquals(
        new int[] {0xFEFEFEFE, 0xFE000000, 0xFEFEFE, 0x7F7F7F, 0xFDFDFD, 0x7E7E7E},
        context.sa(0, 0, 6, 1));
  }

  @Test
  void pixelsAreCopiedInFromArraysAndTheTarget() {
    context.f(3, 1, 2, 1, new int[] {0x0A0B0C0D, 7}, 0, 0);
    keyed.p();
    keyed.e(context, pool, new int[] {0xFE123456, 0xFF123456, -1, -1}, 0, 0, 4, 1);
    keyed.SA(2, 0, 1, 1, new int[] {0, 0x80000000}, 1, 0);
    keyed.XA(3, 0, 1, 1, 3, 1);
    int[] alphas = {0x0B, 0x0C, 0x0D, 0xFF, 0xFF};
    for (int mode = 0; mode < alphas.length; mode++) {
      alpha.oa(3, 1, mode);
      alpha.W(10, 10, 1, 0, 0);
      assertArrayEquals(new int[] {alphas[mode] << 24 | 1, 3}, context.sa(10, 10, 1, 2));
    }
    alpha.XA(1, 0, 1, 1, 4, 1);
    context.N(alpha);
    assertArrayEquals(new int[] {7, 4}, context.sa(1, 0, 1, 2));
    context.ea(keyed);
    assertArrayEquals(new int[] {0, 0x123456, 0x80000000, 0x0A0B0C0D}, context.sa(0, 0, 4, 1));
  }

  @Test
  void aShortPaletteTakesNoMoreOfThePoolThanItsEntries() {
    byte[] indices = {0, 2, 3, -1};
    context.t(9);
    indexed.p();
    int used = context.pa();
    indexed.DA(context, pool, new int[] {5, 6, 7}, indices, 0, 4, 4, 1);
    assertEquals(3 * 4 + 4, context.pa() - used);
    indexed.W(0, 0, 1, 0, 0);
    indexed.p();
    indexed.DA(context, pool, null, indices, 0, 4, 4, 1);
    assertEquals(4, context.pa() - used);
    indexed.W(0, 1, 1, 0, 1);
    assertPicture("57..9", "9...9");
  }

  @Test
  void aSpriteTargetFollowsItsPool() {
    ca target = new ca();
    target.n(context, pool, 4, 2);
    context.ea(target);
    context.t(9);
    context.ba(1, 0, 4, 2);
    alpha.p();
    alpha.V(context, pool, 500, 500);
    keyed.W(0, 0, 1, 0, 0);
    assertPicture("9299", "9499");

    target.p();
    keyed.W(0, 0, 1, 0, 0);
    assertBadState("no target", () -> context.sa(0, 0, 1, 1));
    assertBadState("sprite", () -> context.ea(target));
  }

  @Test
  void modesAndClosingAreTestedWhereEachDrawDoes() {
    ca grabbed = new ca();
    grabbed.ma(context, pool, 0, 0, 2, 2);
    va mask = mask(null, null);
    assertBadArgument("Invalid blend mode", () -> alpha.W(0, 0, 9, 0, 5));
    assertBadArgument("Invalid preblend mode", () -> keyed.la(0, 0, 1, 1, 3, 0, 1));
    assertBadArgument("Invalid blend mode", () -> grabbed.ya(-9, 0, 2, 2, 0, 0, -1));
    alpha.W(-2, 0, 9, 0, 5);
    keyed.ya(-9, 0, 2, 2, 0, 0, -1);
    indexed.la(-9, 0, 9, 9, 3, 0, 3);
    indexed.H(0, 0, 2, 0, 0, 2, 3, 0, 0);

    context.ua();
    for (Executable refused :
        List.<Executable>of(
            () -> alpha.W(-9, 0, 1, 0, 0),
            () -> keyed.la(0, 0, 0, 0, 1, 0, 0),
            () -> indexed.XA(0, 0, mask, 0, 0),
            () -> grabbed.pa(0, 0, mask, 0, 0),
            () -> grabbed.ya(0, 0, 0, 0, 1, 0, 0),
            () -> alpha.H(0, 0, 0, 0, 0, 0, 1, 0, 0),
            () -> keyed.LA(0, 0, 0, 0, 0, 0, mask, 0, 0))) {
      assertBadState("", refused);
    }
    keyed.pa(0, 0, mask, 0, 0);
    alpha.c(0, 0, mask, 0, 0);
    indexed.ya(2, 0, 2, 2, 1, 0, 0);
    assertPicture("..12", "..34");
  }

  @Test
  void rectanglesThatDoNotFitAreRefused() {
    int used = context.pa();
    int[] image = new int[4];
    assertBadArgument("image", () -> new ca().e(context, pool, image, 1, 2, 2, 2));
    assertBadArgument(
        "indices has 4 elements, needs 5",
        () -> new q().DA(context, pool, null, new byte[4], 0, 3, 2, 2));
    assertBadArgument("width", () -> new v().V(context, pool, -1, -1));
    assertBadArgument("height", () -> new ca().ma(context, pool, 0, 0, 1, -1));
    assertBadArgument("y", () -> new v().OA(context, pool, 0, 1, WIDTH, HEIGHT));
    assertBadArgument("x", () -> alpha.SA(1, 0, 2, 2, image, 0, 2));
    assertBadArgument("image", () -> alpha.SA(0, 0, 2, 2, image, 0, 3));
    assertBadArgument("height", () -> alpha.XA(0, 0, 2, 3, 0, 0));
    assertBadArgument("x", () -> alpha.XA(0, 0, 2, 2, -1, 0));
    assertBadArgument("y", () -> alpha.oa(0, HEIGHT - 1, 3));
    assertBadArgument("out", () -> alpha.ja(new int[3]));
    assertNullPointer(() -> new v().ta(context, pool, null, 0, 0, 1, 1));
    assertNullPointer(() -> new ca().n(context, null, 1, 1));
    // The objects are looked up before the arrays are taken.
    assertBadState("render context", () -> new ca().e(new w(), pool, null, 0, 0, 1, 1));
    assertBadState("memory pool", () -> new q().DA(context, new g(), null, null, 0, 0, 1, 1));
    assertEquals(used, context.pa());

    // Without pixels there is nothing to refuse.
    alpha.SA(1, 0, 2, -1, image, 0, 2);
    alpha.XA(0, 0, -1, -1, 0, 0);
    alpha.W(0, 0, 1, 0, 0);
    assertPicture("12", "34");
  }
}
