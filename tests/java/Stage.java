import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.function.IntPredicate;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.function.Executable;

/** The base of the tests: a context with a canvas, a pool and a camera at the origin. */
abstract class Stage {
  static final int WIDTH = 64;
  static final int HEIGHT = 48;

  static {
    System.loadLibrary("tempera");
  }

  /** A context whose callbacks a test sets. */
  static class Context extends w {
    IntPredicate onInfo = id -> false;
    IntPredicate onTexture = id -> false;
    Runnable onLowMemory = () -> {};

    @Override
    protected boolean X(short id) {
      return onInfo.test(id);
    }

    @Override
    protected boolean m(short id) {
      return onTexture.test(id);
    }

    @Override
    protected void R() {
      onLowMemory.run();
    }
  }

  final Context context = new Context();
  final g pool = new g();
  final b canvas = new b();
  final qa camera = new qa();

  @BeforeEach
  void createStage() {
    context.W(this, 0, 0);
    pool.TA(context, 1 << 16);
    context.QA(pool);
    canvas.FA(context, this, WIDTH, HEIGHT);
    context.e(canvas);
    context.t(0);
    camera.pa();
    context.SA(camera);
    context.OA();
    context.Y();
  }

  @AfterEach
  void destroyStage() {
    context.p();
    camera.p();
    canvas.p();
    pool.p();
  }

  /** The rows of the bound target, which must be as large as the canvas. */
  int[] pixels() {
    return context.sa(0, 0, WIDTH, HEIGHT);
  }

  /** Asserts the top left of the target, with a digit for each pixel and a dot for 0. */
  void assertPicture(String... rows) {
    StringBuilder drawn = new StringBuilder();
    for (int y = 0; y < rows.length; y++) {
      drawn.append('\n');
      for (int pixel : context.sa(0, y, rows[y].length(), 1)) {
        drawn.append(pixel == 0 ? "." : Integer.toHexString(pixel));
      }
    }
    assertEquals("\n" + String.join("\n", rows), drawn.toString());
  }

  va mask(int[] rowStarts, int[] rowLengths) {
    va mask = new va();
    mask.BA(context, pool, 0, 0, rowStarts, rowLengths);
    return mask;
  }

  static qa identity() {
    qa matrix = new qa();
    matrix.pa();
    return matrix;
  }

  static void assertNullPointer(Executable call) {
    assertEquals("", assertThrows(NullPointerException.class, call).getMessage());
  }

  /** Asserts an IllegalArgumentException whose message has {@code words} in it. */
  static void assertBadArgument(String words, Executable call) {
    assertSays(words, assertThrows(IllegalArgumentException.class, call));
  }

  /** Asserts an IllegalStateException whose message has {@code words} in it. */
  static void assertBadState(String words, Executable call) {
    assertSays(words, assertThrows(IllegalStateException.class, call));
  }

  private static void assertSays(String words, Exception failure) {
    assertTrue(failure.getMessage().contains(words), failure.getMessage());
  }
}
