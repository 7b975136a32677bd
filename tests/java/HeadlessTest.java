import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.awt.Canvas;
import org.junit.jupiter.api.Test;

/** Flips without a display. */
class HeadlessTest extends Stage {
  static final String NO_WINDOW =
      "awt.getdrawingsurface: the component is gone, or has no window of its own, as a"
          + " java.awt.Canvas has";

  String failureOfFlip() {
    return assertThrows(RuntimeException.class, canvas::ya).getMessage();
  }

  @Test
  void aFlipNamesTheStepThatFails() {
    String home = System.setProperty("java.home", "/nowhere");
    String withoutJawt = failureOfFlip();
    System.setProperty("java.home", home);
    assertEquals(
        "getawt: this Java runtime lacks the AWT native interface, as a headless-only one does",
        withoutJawt);

    assertEquals(NO_WINDOW, failureOfFlip());

    Canvas component = new Canvas();
    canvas.U(component, WIDTH, HEIGHT);
    assertEquals(
        "ds.lock 1: the component is not displayable: its window is not shown yet, or disposed,"
            + " or the JVM is headless",
        failureOfFlip());

    component = null;
    System.gc();
    assertEquals(NO_WINDOW, failureOfFlip());
  }
}
