import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.function.Consumer;
import org.junit.jupiter.api.Test;

class MatrixTest extends Stage {
  private static final int QUARTER = 4096;

  private static int[] apply(qa matrix, int x, int y, int z) {
    int[] out = new int[3];
    matrix.oa(x, y, z, out);
    return out;
  }

  /** Allows the unit that truncation costs. */
  private static void assertNear(int[] actual, int... expected) {
    for (int i = 0; i < 3; i++) {
      assertEquals(expected[i], actual[i], 1.0, "coordinate " + i);
    }
  }

  private static void assertMaps(Consumer<qa> build, int... expected) {
    qa matrix = identity();
    matrix.U(1000, 2000, 3000);
    build.accept(matrix);
    assertNear(apply(matrix, 100, 200, 300), expected);
  }

  @Test
  void settersReplaceAndTheOthersFollowTheTransform() {
    assertMaps(qa::v, 100, 200, 300);
    assertMaps(m -> m.g(QUARTER), 100, -300, 200);
    assertMaps(m -> m.ca(QUARTER + 16384), 300, 200, -100);
    assertMaps(m -> m.A(QUARTER - 16384), -200, 100, 300);
    assertMaps(m -> m.ea(QUARTER), 1100, -3300, 2200);
    assertMaps(m -> m.EA(QUARTER), 3300, 2200, -1100);
    assertMaps(m -> m.d(QUARTER), -2200, 1100, 3300);
    assertMaps(m -> m.W(10, 20, 30), 1110, 2220, 3330);
  }

  @Test
  void resultsAreTruncatedTowardZero() {
    camera.A(2048);
    assertArrayEquals(new int[] {-2, 2, 0}, apply(camera, 0, 4, 0));
    camera.U(Integer.MAX_VALUE, 0, 0);
    assertEquals(Integer.MIN_VALUE, apply(camera, 1000, 0, 0)[0]);
  }

  @Test
  void aCameraUndoesItsPlacement() {
    camera.YA(10, -20, 30, 700, 5000, -900);
    qa steps = identity();
    steps.U(-10, 20, -30);
    steps.EA(-5000);
    steps.ea(-700);
    steps.d(900);
    int[] point = {400, 500, -600};
    camera.KA(point);
    assertNear(point, apply(steps, 400, 500, -600));

    point = apply(camera, 40000, 50000, -60000);
    camera.wa(point);
    assertArrayEquals(
        new float[] {40000, 50000, -60000}, new float[] {point[0], point[1], point[2]}, 3);
  }

  @Test
  void lookingAlongX() {
    camera.P(10, 20, 30, 110, 20, 30, 0, 1, 0);
    assertArrayEquals(new int[] {-7, 5, 100}, apply(camera, 110, 25, 37));
    int[] direction = new int[3];
    camera.K(1, 2, 3, direction);
    assertArrayEquals(new int[] {-3, 2, 1}, direction);
  }

  @Test
  void theProductMayOverwriteAnOperand() {
    qa turn = identity();
    turn.A(QUARTER);
    turn.W(0, 0, 7);
    qa first = identity();
    first.g(QUARTER);
    first.W(50, 0, 0);
    qa second = identity();
    second.ha(turn);

    second.k(second, first);
    first.k(turn, first);
    assertNear(apply(second, 100, 200, 300), 300, 150, 207);
    assertNear(apply(first, 100, 200, 300), 300, 150, 207);
  }

  @Test
  void refusals() {
    assertNullPointer(() -> camera.KA(null));
    assertNullPointer(() -> camera.k(camera, null));
    assertBadArgument("out has 2 elements, needs 3", () -> camera.oa(1, 2, 3, new int[2]));
    assertBadArgument("point", () -> camera.wa(new int[0]));
    assertBadState("matrix", () -> camera.ha(new qa()));
  }
}
