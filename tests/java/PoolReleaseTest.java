import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** What was made from a pool whose memory is released: empty, refused, and still destroyable. */
class PoolReleaseTest extends Stage {
  final k renderer = new k();
  final qa here = identity();

  static void assertReleased(Executable... calls) {
    for (Executable call : calls) {
      assertBadState("memory pool is released", call);
    }
  }

  @Test
  void whatWasMadeFromTheReleasedPoolKeepsItsShapeAndNothingElse() {
    int before = context.pa();
    v alpha = new v();
    alpha.ta(context, pool, new int[] {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}, 0, 2, 2, 2);
    ca keyed = new ca();
    keyed.n(context, pool, 3, 1);
    q indexed = new q();
    indexed.DA(context, pool, new int[] {0, 5}, new byte[] {1, 1, 1, 1, 1, 1}, 0, 3, 3, 2);
    alpha.ha(1, 0, 0, 0);
    va shape = mask(new int[] {0, 0}, new int[] {4, 4});
    ra font = new ra();
    font.va(context, pool, new byte[][] {{1, 1}}, new int[] {2}, new int[] {1}, new int[1], new int[1]);
    xa model = new ModelBuilder().quad(-10, -10, 10, 10, 500, 64).build(this);
    fa ground = new fa();
    int[][] heights = new int[5][4];
    ground.i(context, pool, 4, 3, heights, heights, 128, 0, 0);
    renderer.ya(context, 4, 8);
    v target = new v();
    target.V(context, pool, 8, 8);
    context.N(target);

    pool.IA();
    assertEquals(0, pool.nativeid);
    assertEquals(before, context.pa(), "every array is released");

    assertEquals(List.of(2, 2, 3, 2), List.of(alpha.YA(), alpha.ZA(), alpha.RA(), alpha.Q()));
    assertEquals(List.of(3, 1, 3, 2), List.of(keyed.YA(), keyed.ZA(), indexed.YA(), indexed.ZA()));
    int[] border = new int[4];
    alpha.ja(border);
    assertArrayEquals(new int[] {1, 0, 0, 0}, border);

    context.e(canvas);
    context.t(7);
    assertReleased(
        () -> alpha.W(0, 0, 1, 0, 0),
        () -> keyed.ya(0, 0, 9, 9, 1, 0, 0),
        () -> indexed.H(0, 0, 9, 0, 0, 9, 1, 0, 0),
        () -> alpha.SA(0, 0, 1, 1, new int[1], 0, 1),
        () -> keyed.XA(0, 0, 1, 1, 0, 0),
        () -> context.N(target),
        () -> context.ra(1, shape, 0, 0),
        () -> alpha.c(0, 0, shape, 0, 0),
        () -> font.B(0, 0, 0, 1, 0),
        () -> renderer.MA(model, here, null, 0),
        () -> model.a(1, 2, 3),
        () -> renderer.W(ground, 1, 1),
        () -> renderer.va(context, new xa[0], here, null, -1, 0));
    assertBadState("memory pool is not created", () -> new v().V(context, pool, 1, 1));
    assertEquals(7 * WIDTH * HEIGHT, sum(pixels()), "nothing was drawn");

    for (Runnable destroy :
        List.<Runnable>of(
            alpha::p, keyed::p, indexed::p, shape::p, font::p, model::p, ground::p, target::p)) {
      destroy.run();
    }
    assertEquals(before, context.pa());
  }

  @Test
  void aTargetInTheReleasedPoolIsUnbound() {
    v target = new v();
    target.V(context, pool, 8, 8);
    context.N(target);
    pool.IA();
    context.t(1);
    context.P(0, 0, 8, 8, 2, 0);
    assertBadState("target", () -> context.sa(0, 0, 1, 1));
    target.p();
  }

  @Test
  void aReleaseInACallbackWaitsForTheCallThatMadeIt() {
    int before = context.pa();
    context.onLowMemory = pool::IA;
    v large = new v();
    large.V(context, pool, 400, 400);
    assertEquals(0, pool.nativeid);
    assertEquals(before, context.pa());
    assertEquals(400, large.YA());
    assertReleased(() -> large.W(0, 0, 1, 0, 0));
    large.p();

    g next = new g();
    next.TA(context, 1 << 16);
    context.QA(next);
    v small = new v();
    small.V(context, next, 2, 2);
    small.W(0, 0, 1, 0, 0);
    small.p();
    next.p();
  }

  private static long sum(int[] pixels) {
    long total = 0;
    for (int pixel : pixels) {
      total += pixel;
    }
    return total;
  }
}
