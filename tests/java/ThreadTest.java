import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** A second thread is turned away while one is inside the library, and never made to wait. */
class ThreadTest extends Stage {
  static final String REFUSAL = "another thread is using the library";

  final AtomicInteger refusals = new AtomicInteger();

  /** Runs {@code call} until it is let in; any failure but the refusal is the test's. */
  void untilAdmitted(Runnable call, long until) {
    while (true) {
      assertTrue(System.nanoTime() - until < 5_000_000_000L, "never let in");
      try {
        call.run();
        return;
      } catch (IllegalStateException refused) {
        assertEquals(REFUSAL, refused.getMessage());
        refusals.incrementAndGet();
      }
    }
  }

  /** Makes, draws, reads and destroys sprites in the shared context and pool. */
  void hammer(int colour, long until) {
    int[] image = new int[16 * 16];
    Arrays.fill(image, 0xFF000000 | colour);
    while (System.nanoTime() < until) {
      v sprite = new v();
      untilAdmitted(() -> sprite.ta(context, pool, image, 0, 16, 16, 16), until);
      try {
        sprite.W(0, 0, 1, 0, 0);
        context.P(0, 20, 8, 8, colour, 0);
        context.sa(0, 0, WIDTH, HEIGHT);
        sprite.W(24, 0, 1, 0, 1);
      } catch (IllegalStateException refused) {
        assertEquals(REFUSAL, refused.getMessage());
        refusals.incrementAndGet();
      }
      untilAdmitted(sprite::p, until);
    }
  }

  @Test
  void twoThreadsInOneContextKeepItWhole() {
    int before = context.pa();
    long until = System.nanoTime() + 3_000_000_000L;
    CompletableFuture<Void> other = CompletableFuture.runAsync(() -> hammer(0x0000FF, until));
    hammer(0x00FF00, until);
    other.join();

    assertTrue(refusals.get() > 0, "the threads never met");
    assertEquals(before, context.pa(), "every sprite is gone from the pool");
    context.t(0x123456);
    v sprite = new v();
    sprite.ta(context, pool, new int[] {0xFF000001, 0xFF000002}, 0, 2, 2, 1);
    sprite.W(1, 1, 1, 0, 0);
    sprite.p();
    assertArrayEquals(new int[] {0x123456, 0xFF000001, 0xFF000002}, context.sa(0, 1, 3, 1));
    assertEquals(before, context.pa());
  }

  @Test
  void aCallbackThatWaitsForAnotherThreadIsNotDeadlocked() {
    String[] seen = new String[1];
    context.onLowMemory =
        () -> {
          context.t(0x000001); // this thread may call again
          seen[0] =
              CompletableFuture.supplyAsync(
                      () -> {
                        try {
                          context.t(0x000002);
                          return "admitted";
                        } catch (IllegalStateException refused) {
                          return refused.getMessage();
                        }
                      })
                  .join();
        };
    v large = new v();
    large.V(context, pool, 400, 400);
    large.p();
    assertEquals(REFUSAL, seen[0]);
    assertArrayEquals(new int[] {1}, context.sa(0, 0, 1, 1));
    CompletableFuture.runAsync(() -> context.t(0x000003)).join();
    assertArrayEquals(new int[] {3}, context.sa(0, 0, 1, 1));
  }

  /** Asserts that {@code failing} fails, saying {@code words}, and lets another thread in. */
  void assertOpenAfter(String words, Executable failing) {
    String message = assertThrows(RuntimeException.class, failing).getMessage();
    assertTrue(message.contains(words), message);
    int colour = words.length(); // one of its own for each case
    CompletableFuture.runAsync(() -> context.t(colour)).join();
    assertArrayEquals(new int[] {colour}, context.sa(0, 0, 1, 1));
  }

  @Test
  void everyWayOutOfACallLetsTheNextThreadIn() {
    v small = new v();
    small.V(context, pool, 2, 2);
    assertOpenAfter("blend", () -> small.W(0, 0, 1, 0, 99));
    qa wild = new qa();
    wild.nativeid = 0xAB0;
    assertOpenAfter("matrix is destroyed", () -> context.SA(wild));
    context.onLowMemory =
        () -> {
          throw new IllegalStateException("thrown by the callback");
        };
    v large = new v();
    assertOpenAfter("thrown by the callback", () -> large.V(context, pool, 400, 400));
    large.p();
    small.p();
  }
}
