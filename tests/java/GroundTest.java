import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** A ground of 4 x 3 tiles, seen from straight above tile (1, 1). */
class GroundTest extends Stage {
  static final int[] X = {0, 128, 128, 0, 128, 0};
  static final int[] Z = {0, 0, 128, 0, 128, 128};

  final fa ground = new fa();
  final k renderer = new k();

  static int[] six(int value) {
    int[] values = new int[6];
    Arrays.fill(values, value);
    return values;
  }

  static int[][] heights(int perX, int perZ) {
    int[][] grid = new int[5][4];
    for (int x = 0; x < 5; x++) {
      for (int z = 0; z < 4; z++) grid[x][z] = perX * x + perZ * z;
    }
    return grid;
  }

  void create(int[][] heights, int[][] normalHeights) {
    ground.p();
    ground.i(context, pool, 4, 3, heights, normalHeights, 128, 0, fa.GROUND_SHADOWS);
  }

  void build(int tx, int tz, int texture) {
    ground.pa(tx, tz, X, null, Z, null, six(100), null, six(texture), null, 0, 0, 0, true);
  }

  boolean supplyTexture(int id) {
    int[] image = new int[128 * 128];
    Arrays.fill(image, 0xFFFFFFFF);
    context.J(id, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true, image);
    return true;
  }

  /** Draws the tile under the camera and returns the blue in its middle. */
  int drawnBlue() {
    renderer.W(ground, 1, 1);
    return pixels()[HEIGHT / 2 * WIDTH + WIDTH / 2] & 0xFF;
  }

  @BeforeEach
  void createGround() {
    renderer.ya(context, 0, 4);
    context.B(0xFFFFFF, 0.5f, 0.5f, 0, -1, 0);
    context.JA(0.5f);
    context.onTexture = this::supplyTexture;
    camera.U(-192, 0, -192);
    camera.ea(4096);
    camera.W(0, 0, 2048);
    create(heights(0, 0), heights(0, 0));
  }

  @AfterEach
  void destroyGround() {
    ground.p();
    renderer.p();
  }

  @Test
  void answersHeights() {
    create(heights(100, 8), heights(0, 0));
    assertEquals(424, ground.ua(4, 3));
    assertEquals(150 + 2, ground.ca(192, 32));
    assertEquals(0, ground.ca(192, 384));
    assertBadArgument("x", () -> ground.ua(5, 0));
    assertBadArgument("z", () -> ground.ua(0, 4));
  }

  @Test
  void refusesBadGridsAndLeaksNothing() {
    ground.p();
    int before = context.pa();
    int[][] good = heights(0, 0), ragged = heights(0, 0), holed = heights(0, 0);
    ragged[4] = new int[3];
    holed[2] = null;
    assertNullPointer(() -> create(null, good));
    assertNullPointer(() -> create(good, holed));
    assertBadArgument("normalHeights", () -> create(good, ragged));
    assertBadArgument("heights", () -> create(Arrays.copyOf(good, 4), good));
    assertBadArgument("width", () -> ground.i(context, pool, -1, 3, good, good, 128, 0, 0));
    assertBadState("ground", () -> ground.ca(0, 0));
    create(good, good);
    build(1, 1, 1);
    ground.p();
    assertEquals(before, context.pa());
  }

  @Test
  void staysPromptWhenAllRowsAreOneLongArray() {
    int count = 1 << 20;
    int[][] grid = new int[count + 1][];
    Arrays.fill(grid, new int[count + 1]);
    assertBadArgument(
        "vertex count", () -> new fa().i(context, pool, count, count, grid, grid, 128, 0, 0));

    byte[][] visible = new byte[count][];
    Arrays.fill(visible, new byte[count]);
    Arrays.fill(visible[0], (byte) 1);
    build(1, 1, -1);
    renderer.aa(ground, 0, 0, 256, -count / 2, 0, count / 2, count, visible);
    assertEquals(2, context.OA());
  }

  @Test
  void refusesBadTiles() {
    int[] few = new int[5], all = six(1);
    assertBadArgument("tx", () -> build(4, 0, 1));
    assertBadArgument("tz", () -> build(0, -1, 1));
    assertNullPointer(
        () -> ground.pa(0, 0, X, null, Z, null, null, null, all, null, 0, 0, 0, true));
    for (int i = 0; i < 7; i++) {
      int[][] a = {all, all, all, all, all, all, all};
      a[i] = few;
      assertBadArgument(
          "5", () -> ground.pa(0, 0, X, a[0], a[1], a[2], a[3], a[4], a[5], a[6], 0, 0, 0, true));
    }
    ground.pa(0, 0, null, null, null, null, null, null, null, null, 0, 0, 0, true);
    assertNull(ground.OA(0, 0, null));

    assertBadArgument("x", () -> ground.qa(-1, 0, 1));
    ground.aa();
    assertBadState("released", () -> ground.qa(0, 0, 1));
    assertBadState("released", () -> build(0, 0, 1));
  }

  @Test
  void slopesAndShadesDarkenTheTilesBuiltAfterwards() {
    build(1, 1, -1);
    int level = drawnBlue();
    assertEquals(2, context.OA());
    create(heights(0, 0), heights(200, 0));
    build(1, 1, -1);
    int sloped = drawnBlue();
    ground.qa(1, 1, 60);
    assertEquals(sloped, drawnBlue());
    build(1, 1, -1);
    assertTrue(level > sloped && sloped > drawnBlue());
  }

  @Test
  void fogDepthsReachTheirOwnArguments() {
    ground.pa(1, 1, X, null, Z, six(99), six(100), null, six(-1), null, 0xC8, 99, 0, false);
    assertEquals(199, drawnBlue());
  }

  @Test
  void aLightComesAndGoesAfterTheRelease() {
    build(1, 1, -1);
    ground.aa();
    int unlit = drawnBlue();
    int[] cover = new int[25];
    cover[12] = 1;
    assertBadArgument("cover", () -> ground.a(7, 192, -90, 192, 300, 0xFF, new int[24]));
    assertNullPointer(() -> ground.a(7, 192, -90, 192, 300, 0xFF, null));
    ground.a(7, 192, -90, 192, 300, 0xFF, cover);
    assertEquals(unlit, drawnBlue());
    assertBadArgument("intensities", () -> ground.G(new float[0]));
    ground.G(new float[] {0.5f});
    assertEquals(unlit * 1.5, drawnBlue(), 1);
    ground.N(7);
    assertEquals(unlit, drawnBlue());
  }

  @Test
  void aFootprintCastsAShadowUntilItIsRemoved() {
    build(1, 1, 1);
    int open = drawnBlue();
    pa mask = ground.OA(1, 1, null);
    assertSame(mask, ground.OA(1, 1, mask));
    assertNull(ground.OA(-1, 9, mask));
    ground.H(null, 0, 0, 0, 0, 0);
    ground.H(mask, 128, 0, 128, 0, 0);
    assertEquals(open * 210 >> 8, drawnBlue());
    ground.ba(mask, 128, 0, 128, 0, 0);
    assertEquals(open - 1, drawnBlue());

    context.ya(4);
    create(heights(0, 0), heights(0, 0));
    build(1, 1, 1);
    pa larger = ground.OA(1, 1, mask);
    assertNotSame(mask, larger);
    larger.p();
    mask.p();
    assertBadState("shadow mask", () -> ground.H(mask, 0, 0, 0, 0, 0));
  }

  @Test
  void aTextureCallbackMayMoveThePoolButNotTouchTheGround() {
    int[] textures = {1, 2, 3, 4, 5, 6};
    ground.pa(1, 1, X, null, Z, null, six(100), null, textures, null, 0, 0, 0, true);
    pa mask = ground.OA(1, 1, null);
    ground.H(mask, 160, 0, 160, 0, 0);
    mask.p();
    context.onTexture =
        id -> {
          assertThrows(IllegalStateException.class, ground::p);
          fa large = new fa();
          int[][] grid = new int[100 * id][200];
          large.i(context, pool, grid.length - 1, 199, grid, grid, 128, 0, 0);
          large.p();
          return supplyTexture(id);
        };
    assertNotEquals(0, drawnBlue());
    int[] interrupted = pixels();
    drawnBlue();
    assertArrayEquals(pixels(), interrupted);
  }

  @Test
  void aTileMustFitTheRenderer() {
    ground.pa(1, 1, six(5), null, six(5), null, six(1), null, six(1), null, 0, 0, 0, false);
    assertEquals(
        "nump invalid", assertThrows(RuntimeException.class, this::drawnBlue).getMessage());
    renderer.W(ground, Integer.MAX_VALUE, -1);
    assertNullPointer(() -> renderer.W(null, 1, 1));
  }

  @Test
  void theMapShowsWhatIsBothVisibleAndBuilt() {
    for (int i = 0; i < 12; i++) build(i % 4, i / 4, -1);
    byte[][] visible = {{1, 1, 1}, {1, 0, 1, 1}, null, {1}};
    renderer.aa(ground, 0, 0, 256, -1, 0, 9, 4, visible);
    assertEquals(6, context.OA());
    String[] rows = {"....", ".#..", "....", ".#.#"};
    for (int i = 0; i < 16; i++) {
      assertEquals(rows[i / 4].charAt(i % 4) == '#', pixels()[i / 4 * WIDTH + i % 4] != 0, "" + i);
    }
    renderer.aa(ground, 0, 0, 256, Integer.MIN_VALUE, 0, Integer.MAX_VALUE, 4, visible);
    renderer.aa(ground, 0, 0, 256, 2, 0, 2, 4, null);
    assertEquals(0, context.OA());
    assertNullPointer(() -> renderer.aa(ground, 0, 0, 256, 0, 0, 1, 1, null));
  }

  @Test
  void aModelIsFittedToOneGroundOrTwo() {
    fa upper = new fa();
    upper.i(context, pool, 4, 3, heights(0, -128), heights(0, 0), 128, 0, 0);
    xa model = new ModelBuilder().quad(0, -50, 10, 0, 0, 1).build(this);
    model.da(1, 0, null, upper, 200, 30, 100);
    assertEquals(-50, model.B());
    model.da(5, 0, ground, upper, 200, 30, 100);
    assertEquals(-130, model.B());
    upper.p();
    assertBadState("ground", () -> model.da(1, 0, upper, null, 0, 0, 0));
    model.p();
  }
}
