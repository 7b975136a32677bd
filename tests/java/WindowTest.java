import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Component;
import java.awt.Container;
import java.awt.Dimension;
import java.awt.Rectangle;
import java.awt.image.BufferedImage;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import org.junit.jupiter.api.Test;

/** Flips into a real window, which is read back. */
class WindowTest extends WindowStage {
  static int colourAt(int x, int y) {
    return x << 16 | y << 8 | 0xC1;
  }

  /** A new buffer in which every pixel differs, with top bytes that must not matter. */
  void paint(int width, int height) {
    canvas.U(component, width, height);
    context.e(canvas);
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        context.P(x, y, 1, 1, (x * y) << 24 | colourAt(x, y), 0);
      }
    }
  }

  void assertShowsOnly(Rectangle... parts) {
    Rectangle window = new Rectangle(component.getLocationOnScreen(), new Dimension(SIDE, SIDE));
    BufferedImage seen = robot.createScreenCapture(window);
    for (int y = 0; y < SIDE; y++) {
      for (int x = 0; x < SIDE; x++) {
        int expected = BACKGROUND;
        for (Rectangle part : parts) {
          expected = part.contains(x, y) ? colourAt(x, y) : expected;
        }
        assertEquals(expected, seen.getRGB(x, y) & 0xFFFFFF, x + ", " + y);
      }
    }
  }

  @Test
  void aFlipShowsTheBufferAtItsPresentSize() {
    paint(WIDTH, HEIGHT);
    canvas.ya();
    assertShowsOnly(new Rectangle(WIDTH, HEIGHT));
    paint(SIDE + 3, 71);
    canvas.ya();
    assertShowsOnly(new Rectangle(SIDE, 71));
  }

  @Test
  void aPartialFlipIsClippedToTheBuffer() {
    paint(WIDTH, HEIGHT);
    canvas.TA(10, 20, 30, 7);
    canvas.TA(-5, -6, 8, 10);
    canvas.TA(60, 40, Integer.MAX_VALUE, Integer.MAX_VALUE);
    canvas.TA(WIDTH, 0, 5, 5);
    canvas.TA(30, 10, -5, 5);
    canvas.TA(Integer.MIN_VALUE, 0, Integer.MIN_VALUE, 5);
    assertShowsOnly(new Rectangle(10, 20, 30, 7), new Rectangle(3, 4), new Rectangle(60, 40, 4, 8));
  }

  @Test
  void aFailedFlipLeavesAwtUnlocked() {
    Component lightweight = frame.add(new Container());
    canvas.U(lightweight, WIDTH, HEIGHT);
    assertEquals(
        HeadlessTest.NO_WINDOW, assertThrows(RuntimeException.class, canvas::ya).getMessage());
    frame.remove(lightweight);

    paint(WIDTH, HEIGHT);
    frame.dispose();
    String notDisplayable = assertThrows(RuntimeException.class, canvas::ya).getMessage();
    assertTrue(notDisplayable.startsWith("ds.lock 1: "), notDisplayable);

    frame.add(component);
    frame.setVisible(true);
    robot.waitForIdle();
    canvas.ya();
    assertShowsOnly(new Rectangle(WIDTH, HEIGHT));
  }

  @Test
  void aWindowDestroyedBehindAwtsBackFailsTheFlip() throws Exception {
    Field peer = Component.class.getDeclaredField("peer");
    peer.setAccessible(true);
    Object window = x11("XBaseWindow", "getWindow").invoke(peer.get(component));
    Object display = x11("XToolkit", "getDisplay").invoke(null);
    x11("XlibWrapper", "XDestroyWindow", long.class, long.class).invoke(null, display, window);
    assertBadState("flip failed", canvas::ya);
    assertBadState("partial flip failed", () -> canvas.TA(1, 2, 3, 4));
  }

  static Method x11(String type, String name, Class<?>... parameters) throws Exception {
    Method method = Class.forName("sun.awt.X11." + type).getDeclaredMethod(name, parameters);
    method.setAccessible(true);
    return method;
  }
}
