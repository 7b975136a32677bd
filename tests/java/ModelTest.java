import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class ModelTest extends Stage {
  private final k renderer = new k();
  private final ModelBuilder parts = new ModelBuilder().quad(-10, -20, 30, 40, 0, 64);

  @BeforeEach
  void pickALabelledPoint() {
    renderer.ya(context, 16, 16);
    parts.picks = new int[] {parts.vertex(100, 200, 300)};
    parts.pickPoints = parts.undrawnVertices = 1;
    parts.vertexLabels = new int[] {0, 0, 0, 0, 1};
    parts.vertexLayers = new short[] {1, 1, 1, 1, 2};
  }

  private xa empty() {
    xa model = new xa();
    model.oa(context);
    return model;
  }

  private int[] point(xa model) {
    int[] out = new int[3];
    renderer.U(model, out, camera);
    return out;
  }

  @Test
  void keepsItsValuesAndBounds() {
    parts.z = new int[] {-5, 0, 7, 0, 0};
    parts.functionMask = 0x80000007;
    xa model = parts.build(this);
    assertArrayEquals(
        new int[] {-10, 30, -20, 40, -5, 7, 31, 51},
        new int[] {
          model.ta(), model.MA(), model.B(), model.l(), model.Z(), model.S(), model.k(), model.g()
        });
    assertArrayEquals(
        new int[] {0x80000007, 128, 768}, new int[] {model.RA(), model.Y(), model.pa()});
    model.X(5);
    model.A(6);
    model.D(1);
    assertBadArgument("Can't re-enable previously disabled functions", () -> model.D(3));
    assertArrayEquals(new int[] {1, 5, 6}, new int[] {model.RA(), model.Y(), model.pa()});

    model.a(1, 0, 0);
    assertEquals(30, model.MA());
    model.KA();
    assertEquals(31, model.MA());
    assertFalse(model.h());
  }

  @Test
  void eachEditAndStepMovesTheCopyAlone() {
    record Edit(Consumer<xa> apply, int x, int y, int z) {}
    int[] labels = {1};
    int one = 0xFFFFC000, zero = 0xFFFF4000;
    int[] swapXAndY = {zero, one, zero, one, zero, zero, zero, zero, one};
    xa template = parts.build(this), copy = empty(), storage = empty();
    for (Edit edit :
        List.of(
            new Edit(m -> m.W(4096), 100, -300, 200),
            new Edit(m -> m.o(4096), 100, -300, 200),
            new Edit(m -> m.ma(4096), 300, 200, -100),
            new Edit(m -> m.C(4096), 300, 200, -100),
            new Edit(m -> m.K(4096), 200, -100, 300),
            new Edit(m -> m.i(4096), 200, -100, 300),
            new Edit(m -> m.a(1, 2, 3), 101, 202, 303),
            new Edit(m -> m.L(), 100, 200, -300),
            new Edit(m -> m.n(64, 128, 256), 50, 200, 600),
            new Edit(m -> m.za(1, 10, 20, 30), 110, 220, 330),
            new Edit(m -> m.va(1, null, 10, 20, 30, 0, false), 100, 200, 300),
            new Edit(m -> m.va(2, labels, 4096, 0, 4096, 0, true), 200, -300, -100),
            new Edit(m -> m.va(2, labels, 4096, 0, 4096, 1, true), -300, -100, 200),
            new Edit(m -> m.aa(1, labels, 10, 20, 30, false, 1, null), 100, 200, 300),
            new Edit(m -> m.aa(1, labels, 10, 20, 30, false, 2, swapXAndY), 120, 210, 330))) {
      template.SA(copy, storage, ModelBuilder.ALL_FUNCTIONS, true, true);
      assertTrue(copy.h());
      edit.apply.accept(copy);
      int[] moved = point(copy);
      assertEquals(edit.x, moved[0], 1.0);
      assertEquals(edit.y, moved[1], 1.0);
      assertEquals(edit.z, moved[2], 1.0);
    }
    assertArrayEquals(new int[] {100, 200, 300}, point(template));
    assertBadArgument("transform", () -> copy.aa(2, labels, 0, 0, 0, false, 1, swapXAndY));
  }

  @Test
  void theMaskGuardsEachFunction() {
    xa model = parts.build(this), other = parts.build(this);
    model.q(64, 65);
    model.u(1, 2);
    renderer.s(model, other, 0, 0, 0, 0);
    model.D(xa.FM_ANIMATE_VERTICES);
    assertBadState("", () -> model.q(64, 65));
    assertBadState("", () -> model.u(1, 2));
    assertBadState("FM_ANIMATE_NORMALS: ", () -> model.va(2, new int[1], 1, 0, 0, 0, true));
    assertBadState("FM_SHARELIGHT", () -> renderer.s(other, model, 0, 0, 0, 0));
    assertBadState("FM_GETSHADOW", () -> model.EA(null));
    assertBadArgument("re-enable", () -> model.SA(other, other, xa.FM_MIRROR, false, false));
    assertNullPointer(() -> model.SA(other, null, 0, false, false));
    assertNullPointer(() -> renderer.s(other, new xa(), 0, 0, 0, 0));
    assertEquals(ModelBuilder.ALL_FUNCTIONS, other.RA());
  }

  @Test
  void tellsWhereItLands() {
    xa model = parts.build(this);
    qa ahead = identity();
    ahead.U(0, 0, 512);
    assertArrayEquals(new int[] {22, 62, 4, 64, 512, 512}, model.sa(ahead, 0));
    assertNull(empty().sa(ahead, 0));
    assertTrue(renderer.ia(model, 23, 5, ahead, false));
    assertFalse(renderer.ia(model, 5, 23, ahead, true));
    assertNullPointer(() -> model.sa(null, 0));
    assertBadArgument("picks", () -> renderer.U(model, new int[2], ahead));
  }

  @Test
  void reusesAShadowMaskThatIsLargeEnough() {
    xa model = parts.build(this);
    pa mask = model.EA(null);
    assertSame(mask, model.EA(mask));
    model.n(256, 128, 128);
    assertNotSame(mask, model.EA(mask));
    assertNull(new ModelBuilder().build(this).EA(mask));
  }

  @Test
  void aRefusedBuildBindsNothing() {
    int before = context.pa();
    xa model = new xa();
    assertNullPointer(() -> parts.build(context, null, model));
    parts.c[1] = 4;
    assertBadArgument("corner", () -> parts.build(context, pool, model));
    parts.colours = null;
    assertNullPointer(() -> parts.build(context, pool, model));
    assertEquals(0, model.nativeid);
    assertEquals(before, context.pa());
    model.p();
  }

  @Test
  void copiesOutliveTheirTemplateAndCanBeRefilledAfterItsPool() {
    int before = context.pa();
    g other = new g();
    other.TA(context, 0);
    xa template = parts.build(context, other, new xa()), copy = empty();
    template.SA(copy, copy, xa.FM_MIRROR, false, true);
    template.p();
    assertEquals(30, copy.MA());
    other.p();
    assertBadState("pool", copy::L);

    template = parts.build(this);
    template.SA(copy, copy, xa.FM_MIRROR, false, true);
    assertEquals(30, copy.MA());
    template.p();
    copy.p();
    assertEquals(before, context.pa());
  }
}
