import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.concurrent.CompletableFuture;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Faults in a library of the tests' own (faulty.cpp), whose handler lies over the real one's. */
class FaultTest extends Stage {
  static final int DIVIDE = 0;
  static final int READ = 1;
  static final int WRITE = 2;
  static final int EXECUTE = 3;
  static final int ILLEGAL = 4;

  static {
    System.loadLibrary("faulty");
  }

  static native void installTranslator();

  /** Stores 1 in the array, and faults while it holds it. */
  static native int fault(int kind, int[] marked);

  static native void runUnderGuard(Runnable task, boolean asCallback);

  @BeforeEach
  void install() {
    installTranslator();
  }

  /** Under -Xcheck:jni native code gets a copy of the array, so the mark shows its release. */
  static String messageOf(int kind) {
    int[] marked = {0};
    RuntimeException failure = assertThrows(RuntimeException.class, () -> fault(kind, marked));
    assertEquals(RuntimeException.class, failure.getClass());
    assertEquals(1, marked[0]);
    return failure.getMessage();
  }

  static void assertViolation(int access, String message) {
    String form = "EXCEPTION_ACCESS_VIOLATION \\(@, " + access + ", 0x0{13}AB0, @, @\\)";
    assertTrue(message.matches(form.replace("@", "0x[0-9A-F]{16}")), message);
  }

  /** The JVM finds both of these by a signal. */
  static void faultInJava() {
    int[][] arrays = {null, {}};
    assertThrows(NullPointerException.class, () -> arrays[0][0]++);
    assertThrows(ArithmeticException.class, () -> Integer.toString(1 / arrays[1].length));
  }

  @Test
  void faultsAreNamedAgainAndAgain() {
    for (int round = 0; round < 3; round++) {
      assertEquals("EXCEPTION_INT_DIVIDE_BY_ZERO", messageOf(DIVIDE));
      assertEquals("EXCEPTION_ILLEGAL_INSTRUCTION", messageOf(ILLEGAL));
      assertViolation(0, messageOf(READ));
      assertViolation(1, messageOf(WRITE));
      assertViolation(8, messageOf(EXECUTE));
      faultInJava();
      System.gc();
    }
  }

  @Test
  void aThreadWithoutTranslatorGetsNoName() {
    assertEquals(
        "System exception occured", CompletableFuture.supplyAsync(() -> messageOf(WRITE)).join());
  }

  @Test
  void javaKeepsItsOwnFaultsUnderTheGuard() {
    runUnderGuard(FaultTest::faultInJava, true);
    runUnderGuard(FaultTest::faultInJava, false);
    runUnderGuard(() -> assertViolation(0, messageOf(READ)), true);
  }

  @Test
  void makingAContextInstallsTheTranslator() {
    qa wild = new qa();
    wild.nativeid = 0xAB0;
    String message = assertThrows(RuntimeException.class, () -> context.SA(wild)).getMessage();
    assertTrue(message.startsWith("EXCEPTION_ACCESS_VIOLATION ("), message);
  }
}
