import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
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
  static final int FILL = 5; // memset in the C library
  static final int COPY = 6; // memcpy in the C library
  static final int FILLWHILEHOLDING = 7; // memset, as the library calls it, with a string held

  /** The file of the code that handles SIGSEGV now, or "" when none is known. */
  static native String faultHandlerHolder();

  static final String HOLDER_BEFORE_ANY_CONTEXT;
  static final String HOLDER_AFTER_THE_FIRST;

  static {
    System.loadLibrary("faulty");
    // Before any test has made a context, and so before any translator is installed.
    HOLDER_BEFORE_ANY_CONTEXT = faultHandlerHolder();
    w first = new w();
    first.W(null, 0, 0);
    HOLDER_AFTER_THE_FIRST = faultHandlerHolder();
    first.p();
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
  void faultsInTheCLibraryThatTheLibraryCallsAreNamedAlike() {
    for (int round = 0; round < 3; round++) {
      assertViolation(1, messageOf(FILL));
      assertViolation(0, messageOf(COPY));
      assertViolation(1, messageOf(FILLWHILEHOLDING));
      faultInJava();
    }
    runUnderGuard(() -> assertViolation(1, messageOf(FILL)), true);
  }

  @Test
  void aCallbackDuringADrawMeetsTheJavasOwnNullChecks() {
    context.onInfo =
        id -> {
          context.l(id, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true);
          return true;
        };
    ModelBuilder builder = new ModelBuilder().quad(-10, -10, 10, 10, 500, 64);
    builder.textures = new short[] {1, 1};
    xa model = builder.build(this);
    int[] calls = {0};
    context.onTexture =
        id -> {
          // Often enough for compiled code, whose null checks are faults.
          for (int i = 0; i < 20_000; i++) {
            faultInJava();
          }
          calls[0]++;
          return false;
        };
    k renderer = new k();
    renderer.ya(context, 4, 8);
    qa here = identity();
    renderer.MA(model, here, null, 0);
    assertTrue(calls[0] > 0);
    renderer.p();
    model.p();
    here.p();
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
    String library = System.mapLibraryName("tempera");
    assertFalse(HOLDER_BEFORE_ANY_CONTEXT.endsWith("/" + library), HOLDER_BEFORE_ANY_CONTEXT);
    assertTrue(HOLDER_AFTER_THE_FIRST.endsWith("/" + library), HOLDER_AFTER_THE_FIRST);
  }

  @Test
  void aWildNativeidIsRefusedBeforeItIsFollowed() {
    qa wild = new qa();
    wild.nativeid = 0xAB0;
    assertBadState("matrix is destroyed", () -> context.SA(wild));
  }
}
