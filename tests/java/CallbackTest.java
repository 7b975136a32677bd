import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;

/** What a client may do while a pool asks it for memory. */
class CallbackTest extends Stage {
  private int calls;

  private v sprite(int side) {
    v sprite = new v();
    sprite.V(context, pool, side, side);
    return sprite;
  }

  @Test
  void freeingOtherObjectsMakesRoom() {
    int before = context.pa();
    v cached = sprite(400);
    context.onLowMemory = cached::p;
    sprite(300);
    assertEquals(0, cached.nativeid);
    assertEquals(300 * 300 * 4, context.pa() - before);
  }

  @Test
  void theFirstExceptionReachesTheCallerAndEndsTheCallbacks() {
    RuntimeException first = new RuntimeException();
    context.onLowMemory =
        () -> {
          calls++;
          throw first;
        };
    int[] rows = new int[100_000];
    assertSame(
        first,
        assertThrows(RuntimeException.class, () -> new va().BA(context, pool, 0, 0, rows, rows)));
    assertEquals(1, calls, "both arrays made the pool grow");
    assertSame(first, assertThrows(RuntimeException.class, () -> sprite(40_000)));
  }

  @Test
  void aPoolThatCannotGrowSaysHowFarItTried() {
    String message = assertThrows(OutOfMemoryError.class, () -> sprite(40_000)).getMessage();
    assertTrue(message.matches("native\\(MPR: 2\\d{6}\\)"), message);
  }

  @Test
  void thePoolAndContextOutlastTheCallThatDestroysThem() {
    int before = context.pa();
    context.onLowMemory =
        () -> {
          pool.p();
          context.p();
        };
    v orphan = sprite(400);
    assertEquals(before, context.pa());
    assertBadState("destroyed", orphan::YA);
    orphan.p();
  }
}
