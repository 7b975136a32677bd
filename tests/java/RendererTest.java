import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class RendererTest extends Stage {
  private final k renderer = new k();

  @BeforeEach
  void createRenderer() {
    renderer.ya(context, 0, 0);
  }

  @AfterEach
  void destroyRenderer() {
    renderer.p();
  }

  @Test
  void tellsItsIdUntilDestroyed() {
    assertNotEquals(0, renderer.nativeid);
    assertEquals(renderer.nativeid, renderer.GA());
    assertEquals(renderer.nativeid, renderer.Q());
    renderer.p();
    assertEquals(0, renderer.GA());
    assertBadState("renderer", () -> renderer.YA(0, 0, 4, 0, 0, 4, 1, 1, 1));
  }

  @Test
  void refusedCreationBindsNothing() {
    k other = new k();
    assertNullPointer(() -> other.ya(null, 1, 1));
    assertBadArgument("face capacity", () -> other.ya(context, -1, 1));
    assertBadArgument("face capacity", () -> other.ya(context, 57346, 1));
    assertBadArgument("vertex capacity", () -> other.ya(context, 1, -1));
    Error failure =
        assertThrows(OutOfMemoryError.class, () -> other.ya(context, 1, Integer.MAX_VALUE));
    assertEquals("native(SIA)", failure.getMessage());
    assertEquals(0, other.nativeid);
    other.ya(context, 57345, 1);
    other.p();
  }

  @Test
  void linesAreInTargetCoordinates() {
    context.ba(1, 1, 20, 20);
    renderer.q(context, 2, 2, 4, 2, 7, 2, 0);
    renderer.q(context, 6, 1, 6, 1, 8, 9, 0);
    assertPicture("........", "..777...", "..777...", "........");
    assertEquals(2, context.OA());
  }

  @Test
  void trianglesAreInClipCoordinates() {
    context.ba(2, 1, 5, 20);
    renderer.YA(0, 0, 4, 0, 0, 4, 5, 5, 5);
    renderer.YA(0, 0, Float.NaN, 0, 0, 4, 6, 6, 6);
    assertPicture("......", "..555.", "..555.", "..55..", "..5...", "......");
    context.e(null);
    renderer.YA(0, 0, 4, 0, 0, 4, 5, 5, 5);
    assertEquals(3, context.OA());
  }

  @Test
  void eachCornerHasItsColour() {
    renderer.YA(0, 0, 0, 40, 60, 0, 0x2020E0, 0x20E020, 0xE02020);
    int[] pixels = pixels();
    assertEquals(0x000080, pixels[2 * WIDTH + 2] & 0x808080);
    assertEquals(0x008000, pixels[36 * WIDTH + 2] & 0x808080);
    assertEquals(0x800000, pixels[2 * WIDTH + 52] & 0x808080);
  }
}
