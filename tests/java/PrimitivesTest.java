import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;

class PrimitivesTest extends Stage {
  @Test
  void everyShapeLandsWhereItsArgumentsSay() {
    va mask = mask(new int[] {2, 0}, new int[] {3, 5});
    context.ba(1, 0, 12, 9);
    context.t(1);
    context.P(0, 0, 3, 2, 1, 2);
    context.ma(4, 0, 3, 3, 0);
    context.IA(11, 1, 2, 4, 0);
    context.A(5, 4, 1, 2, 5, 0);
    context.ZA(8, 2, -1, 6, 0);
    context.ra(7, mask, 1, 5);
    context.NA(0, 8, 20, 8, 8, 0, mask, 2, 7);
    context.K(8, 5, 4, 2, 0, 9, new byte[] {1, 0, 0, -1}, 2, 0);
    assertPicture(
        ".22133311111.",
        ".22111166614.",
        ".51111166614.",
        ".15511166611.",
        ".11155111111.",
        ".117771199...",
        ".7777711..99.",
        ".11111111111.",
        ".18888811111.",
        ".............");
  }

  @Test
  void rectanglesAreCopiedRawAndIgnoreTheClip() {
    context.ba(0, 0, 1, 1);
    context.f(WIDTH - 2, HEIGHT - 2, 2, 2, new int[] {0, -1, 2, 0, 3, 4}, 4, -3);
    assertArrayEquals(new int[] {0, 3, 4, 0, -1, 2}, context.sa(WIDTH - 3, HEIGHT - 2, 3, 2));
    assertEquals(0, context.sa(WIDTH, 0, 0, 5).length);
    context.f(0, 0, -2, 2, new int[] {1, 1, 1, 1}, 0, 2);
    assertPicture("..", "..");
  }

  @Test
  void refusedCallsDrawNothing() {
    int[] image = {1, 1, 1, 1};
    assertBadArgument("x", () -> context.sa(WIDTH - 1, 0, 2, 1));
    assertBadArgument("height", () -> context.sa(0, 0, 1, -1));
    assertBadArgument("y", () -> context.f(0, Integer.MAX_VALUE, 2, 2, image, 0, 2));
    assertBadArgument("image", () -> context.f(0, 0, 2, 2, image, 1, 2));
    assertBadArgument("offset", () -> context.f(0, 0, 2, 2, image, -1, 2));
    assertBadArgument("last row", () -> context.f(0, 0, 2, 2, image, 1, -2));
    assertBadArgument("mask width", () -> context.K(0, 0, 2, 2, 1, 1, new byte[4], 0, 0));
    assertBadArgument("mask width", () -> context.K(0, 0, 2, 2, 1, 1, new byte[4], 5, 0));
    assertNullPointer(() -> context.f(0, 0, 2, 2, null, 0, 2));
    assertNullPointer(() -> context.K(0, 0, 2, 2, 1, 1, null, 1, 0));
    assertNullPointer(() -> context.ra(1, null, 0, 0));
    va mask = mask(new int[1], image);
    mask.p();
    assertBadState("span mask", () -> context.NA(0, 0, 2, 2, 1, 0, mask, 0, 0));

    context.e(null);
    context.t(1);
    assertBadState("no target", () -> context.sa(0, 0, 1, 1));
    context.e(canvas);
    assertArrayEquals(new int[WIDTH * HEIGHT], pixels());
  }
}
