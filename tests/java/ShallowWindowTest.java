import org.junit.jupiter.api.Test;

/** Flips on a display of 16 bits. */
class ShallowWindowTest extends WindowStage {
  @Test
  void theBlitFails() {
    assertBadState("flip failed: the window system refused the pixels", canvas::ya);
    assertBadState("backbuffer partial flip failed: the window", () -> canvas.TA(1, 2, 3, 4));
  }
}
