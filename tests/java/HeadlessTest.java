import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.awt.Canvas;
import org.junit.jupiter.api.Test;

/** Flips without a display. */
class HeadlessTest extends Stage {
  String failureOfFlip() {
    return assertThrows(RuntimeException.class, canvas::ya).getMessage();
  }

  @Test
  void aFlipNamesTheStepThatFails() {
    String home = System.setProperty("java.home", "/nowhere");
    String withoutJawt = failureOfFlip();
    System.setProperty("java.home", home);
    assertEquals("getawt", withoutJawt);

    assertEquals("awt.getdrawingsurface", failureOfFlip());

    Canvas component = new Canvas();
    canvas.U(component, WIDTH, HEIGHT);
    assertEquals("ds.lock 1", failureOfFlip());

    component = null;
    System.gc();
    assertEquals("awt.getdrawingsurface", failureOfFlip());
  }
}
