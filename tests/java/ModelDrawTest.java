import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class ModelDrawTest extends Stage {
  private static final int RED = 7 << 7 | 64;
  private static final int BLUE = 42 << 10 | 7 << 7 | 64;

  private final k renderer = new k();
  private final qa here = identity();

  // One green circle, 8 pixels wide, in the middle of the target at a depth of 400.
  private int[] positions = {0, 0, 400 << 12};
  private int[] colours = {0xFF00FF00};
  private int[] sizes = {8 * 4 * 400};
  private short[] textures = {-1};
  private byte[] priorities = {0};
  private int count = 1;

  @BeforeEach
  void createRenderer() {
    renderer.ya(context, 4, 8);
    context.B(0xFFFFFF, 0, 0, 0, 0, 1);
  }

  @AfterEach
  void destroyRenderer() {
    renderer.p();
  }

  private static ModelBuilder square(int depth, int colour) {
    return new ModelBuilder().quad(-10, -10, 10, 10, depth, colour);
  }

  /** The strongest channel of the pixel in the middle, or a dot for black. */
  private char middle() {
    int pixel = context.sa(WIDTH / 2, HEIGHT / 2, 1, 1)[0];
    int red = pixel >> 16 & 255, green = pixel >> 8 & 255, blue = pixel & 255;
    int most = Math.max(red, Math.max(green, blue));
    return most == 0 ? '.' : most == red ? 'r' : most == green ? 'g' : 'b';
  }

  private void assertCounted(int models, int triangles) {
    assertEquals(models, context.Y());
    assertEquals(triangles, context.OA());
  }

  private void drawWithParticles(xa model, int[] axis, int[] picks) {
    renderer.FA(
        context, model, here, axis, 0, positions, colours, sizes, textures, priorities, count,
        picks);
  }

  private void drawWithParticles(xa[] models, int[] picks) {
    renderer.D(
        context, models, here, null, 0, positions, colours, sizes, textures, priorities, count,
        picks);
  }

  private void drawPoints(w view) {
    renderer.J(view, positions, colours, sizes, textures, count);
  }

  @Test
  void drawsOneModelAndReportsItsAxis() {
    xa model = square(0, RED).build(this);
    int[] axis = {7, 7, 7, 7, 7, 7, 7};
    renderer.MA(model, here, axis, 0);
    assertCounted(0, 0);
    assertEquals(7, axis[5]);

    here.W(0, 0, 256);
    renderer.MA(model, here, axis, 0);
    assertEquals('r', middle());
    assertArrayEquals(new int[] {32, 4, 32, 44, 20, 1, 7}, axis);
    renderer.LA(model, here, axis, 1024, 0);
    assertArrayEquals(new int[] {32, 19, 32, 29, 5, 1, 7}, axis);
    assertCounted(2, 4);
  }

  @Test
  void sortsAGroupAsOneModel() {
    xa near = square(500, RED).build(this);
    xa far = square(600, BLUE).build(this);
    renderer.va(context, new xa[] {null, null}, here, null, -1, 0);
    assertCounted(0, 0);
    renderer.va(context, new xa[] {null, far}, here, null, -1, 0);
    assertEquals('b', middle());
    assertCounted(1, 2);
    renderer.va(context, new xa[] {near, null, far}, here, null, 512, 0);
    assertEquals('r', middle());
    assertCounted(1, 4);

    xa[] three = {near, far, far};
    int held = context.pa();
    Exception failure =
        assertThrows(RuntimeException.class, () -> renderer.va(context, three, here, null, -1, 0));
    assertEquals("numf invalid", failure.getMessage());
    assertEquals(held, context.pa());
  }

  @Test
  void drawsParticlesAndWritesPicks() {
    ModelBuilder first = square(500, RED);
    first.picks = new int[] {0, 1, 2};
    first.pickTriangles = 1;
    ModelBuilder second = square(300, BLUE);
    second.picks = new int[] {3};
    second.pickPoints = 1;
    xa far = first.build(this);
    xa near = second.build(this);
    here.W(1, 0, 0);

    int[] picks = new int[13];
    drawWithParticles(far, null, picks);
    assertEquals('g', middle());
    assertArrayEquals(new int[] {-9, -10, 500, -9, 10, 500, 11, 10, 500, 0, 0, 0, 0}, picks);
    drawWithParticles(new xa[] {near, null, far}, picks);
    assertEquals('b', middle());
    assertArrayEquals(new int[] {11, -10, 300, -9, -10, 500, -9, 10, 500, 11, 10, 500, 0}, picks);
    assertCounted(2, 6);

    assertBadArgument("picks", () -> drawWithParticles(new xa[] {near, far}, new int[11]));
    assertNullPointer(() -> drawWithParticles(near, null, null));
    assertCounted(0, 0);
  }

  @Test
  void drawsPointsAsAnotherContextSeesThem() {
    w other = new Context();
    other.W(null, 0, 0);
    other.e(canvas);
    other.SA(here);
    here.W(500, 0, 0);
    drawPoints(other);
    assertEquals('.', middle());
    positions[0] = -500 << 12;
    drawPoints(other);
    assertEquals('g', middle());
    other.p();
  }

  @Test
  void aContextWithoutTexturesDrawsPlainFacesAndNoQuads() {
    w bare = new Context();
    bare.W(null, 0, 0);
    bare.e(canvas);
    bare.SA(camera);
    k plain = new k();
    plain.ya(bare, 2, 4);
    context.l(1, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true);
    context.onInfo = id -> true;
    ModelBuilder builder = square(500, RED);
    builder.textures = new short[] {1, 1};
    builder.effects = new int[] {0, 50, 50, 1, 1, 0, 0, -1};
    xa template = builder.build(this);
    xa model = new xa();
    model.oa(bare);
    template.SA(model, model, 0, false, false);

    plain.MA(model, here, null, 0);
    assertNotEquals('.', middle());
    assertEquals(0, pixels()[0]);
    assertCounted(1, 2);
    assertBadState("pool", () -> plain.va(bare, new xa[] {model}, here, null, -1, 0));
    plain.p();
    bare.p();
  }

  @Test
  void aTextureCallbackMayGrowThePoolButNotTouchTheDraw() {
    ModelBuilder builder = square(500, RED);
    builder.textures = new short[] {1, 2};
    int[] image = new int[128 * 128];
    Arrays.fill(image, 0xFFFFFFFF);
    context.onInfo =
        id -> {
          context.l(id, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true);
          return true;
        };
    xa model = builder.build(this);
    textures[0] = 3;
    int[] asked = {0};
    context.onTexture =
        id -> {
          ModelBuilder ballast = new ModelBuilder();
          ballast.x = ballast.y = ballast.z = new int[5000 << ++asked[0]];
          ballast.build(this).p();
          assertThrows(IllegalStateException.class, model::p);
          assertThrows(IllegalStateException.class, () -> drawPoints(context));
          context.J(id, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true, image);
          return true;
        };
    drawWithParticles(model, new int[6], null);
    assertEquals(3, asked[0]);
    assertEquals('g', middle());
    int[] interrupted = pixels();
    context.P(0, 0, WIDTH, HEIGHT, 0, 0);
    drawWithParticles(model, null, null);
    assertArrayEquals(pixels(), interrupted);
  }

  @Test
  void refusesBadArgumentsBeforeDrawing() {
    xa model = square(500, RED).build(this);
    assertNullPointer(() -> renderer.MA(null, here, null, 0));
    assertNullPointer(() -> renderer.MA(model, null, null, 0));
    assertNullPointer(() -> renderer.va(context, null, here, null, -1, 0));
    assertBadState("model", () -> renderer.va(context, new xa[] {new xa()}, here, null, -1, 0));
    assertBadArgument("screenaxis", () -> renderer.MA(model, here, new int[5], 0));

    for (byte priority : new byte[] {-1, 12}) {
      priorities[0] = priority;
      assertBadArgument("priority", () -> drawWithParticles(model, null, null));
    }
    for (int wrong : new int[] {-1, 8192}) {
      count = wrong;
      assertBadArgument("count", () -> drawPoints(context));
    }
    count = 8191;
    assertBadArgument("positions", () -> drawPoints(context));
    positions = new int[3 * count];
    assertBadArgument("colours", () -> drawPoints(context));
    colours = new int[count];
    assertBadArgument("sizes", () -> drawPoints(context));
    sizes = colours;
    assertBadArgument("texture ids", () -> drawPoints(context));
    textures = new short[count];
    assertBadArgument("priorities", () -> drawWithParticles(model, null, null));
    priorities = null;
    assertNullPointer(() -> drawWithParticles(model, null, null));
    assertEquals('.', middle());
    assertCounted(0, 0);

    priorities = new byte[count];
    drawWithParticles(model, null, null);
    assertCounted(1, 2);
  }
}
