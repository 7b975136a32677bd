import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;

class ContextTest extends Stage {
  private void assertClip(int... expected) {
    int[] clip = new int[4];
    context.MA(clip);
    assertArrayEquals(expected, clip);
  }

  private void assertProjects(int x, int y, int z, int... expected) {
    int[] out = new int[2];
    context.v(x, y, z, out);
    assertArrayEquals(expected, out);
    assertEquals(expected[0] >= 0, context.F(x, y, z));
  }

  @Test
  void theClipStaysInTheTargetAndOnlyNarrows() {
    context.ba(-5, 3, 999, 20);
    assertClip(0, 3, WIDTH, 20);
    context.HA(10, -9, 6, 999);
    assertClip(10, 3, 6, 20);
    context.e(null);
    assertClip(10, 3, 6, 20);
    context.va();
    assertClip(0, 0, WIDTH, HEIGHT);
  }

  @Test
  void settingsReadBack() {
    assertArrayEquals(new int[] {50, 3500}, new int[] {context.AA(), context.r()});
    context.d(7, 9000);
    assertArrayEquals(new int[] {7, 9000}, new int[] {context.AA(), context.r()});
    context.da(1, 2.5f);
    context.PA(1, 2, 3, 4, 5);
    pool.T();
    assertArrayEquals(new float[] {2.5f, 2.5f}, new float[] {context.aa(), context.T()});
    context.GA(1, 2, 300, 400);
    assertArrayEquals(new int[] {1, 2, 300, 400}, context.fa());
    context.e(canvas);
    assertArrayEquals(new int[] {WIDTH / 2, HEIGHT / 2, 300, 400}, context.fa());
  }

  @Test
  void pointsProjectFromTheCornerOfTheClip() {
    canvas.U(this, 640, 480);
    context.e(canvas);
    assertProjects(100, 0, 512, 420, 240);
    assertProjects(320, -240, 512, 640, 0);
    assertProjects(321, 0, 512, -1, -1);
    assertProjects(0, 0, 49, -1, -1);
    assertProjects(0, 0, 3500, 320, 240);
    assertProjects(0, 0, 3501, -1, -1);
    context.ba(100, 50, 640, 480);
    camera.U(0, 10, 0);
    assertProjects(100, 0, 512, 320, 200);

    int[] out = new int[3];
    context.H(100, 0, 2000, 256, out);
    assertArrayEquals(new int[] {420, 210, 2000}, out);
    context.H(0, -10, 2000, 0, out);
    assertArrayEquals(new int[] {-1, -1, -1}, out);
  }

  @Test
  void aSegmentIsHiddenOnlyWithBothEndsOutOnOneSide() {
    assertTrue(context.VA(-999, 0, 100, 999, 0, 100));
    assertTrue(context.VA(0, 0, -100, 0, 0, 9000));
    assertFalse(context.VA(0, 0, -100, 0, 0, 49));
    assertFalse(context.VA(0, 0, 3501, 0, 0, 9000));
    assertFalse(context.VA(999, 0, 100, 999, 0, -100));
    assertFalse(context.VA(0, -999, 100, 0, -999, 200));
  }

  @Test
  void whatIsFreedIsUnbound() {
    canvas.U(this, 8, 8);
    assertClip(0, 0, 0, 0);
    context.t(1);
    context.e(canvas);
    assertClip(0, 0, 8, 8);
    canvas.p();
    context.t(1);
    context.e(canvas);
    assertClip(0, 0, 0, 0);
    camera.p();
    assertBadState("camera", () -> context.F(0, 0, 100));
  }

  @Test
  void whatOutlivesItsContextSaysSo() {
    context.p();
    assertBadState("render context", context::va);
    assertBadState("render context", () -> canvas.U(this, 1, 1));
    w other = new w();
    other.W(null, 0, 0);
    assertBadState("render context", () -> other.QA(pool));
    pool.IA();
    assertEquals(0, pool.nativeid);
    assertBadState("memory pool", () -> other.QA(pool));
    other.p();
  }

  @Test
  void aRefusedResizeKeepsTheOldBuffer() {
    context.t(0x123456);
    assertThrows(OutOfMemoryError.class, () -> canvas.U(this, 65536, 65536));
    assertBadArgument("height", () -> canvas.U(this, 1, -1));
    assertNullPointer(() -> canvas.U(null, 1, 1));
    assertEquals(0x123456, pixels()[WIDTH * HEIGHT - 1]);
  }

  @Test
  void refusals() {
    g other = new g();
    assertNullPointer(() -> other.TA(null, 1));
    assertBadArgument("capacity", () -> other.TA(context, -1));
    assertEquals(
        "native(MPA)",
        assertThrows(OutOfMemoryError.class, () -> other.TA(context, Integer.MAX_VALUE))
            .getMessage());
    assertEquals(0, other.nativeid);
    assertNullPointer(() -> context.SA(null));
    assertBadArgument("out", () -> context.MA(new int[3]));
    assertBadArgument("lights", () -> context.WA(2, new int[9], new float[2]));
    assertNullPointer(() -> context.WA(1, new int[5], null));
    assertBadArgument(
        "image",
        () -> context.J(1, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true, new int[16383]));
  }

  @Test
  void aContextWithoutTexturesIgnoresThem() {
    w plain = new w();
    plain.W(null, 0, 0);
    plain.l(1, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true);
    plain.J(1, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true, null);
    plain.u(20);
    plain.p();
  }
}
