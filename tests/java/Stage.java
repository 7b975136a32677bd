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
