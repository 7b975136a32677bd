import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import java.lang.reflect.Field;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Any class of the package can write an object's nativeid; what it writes must not end the JVM. */
class NativeIdTest extends Stage {
  static Field idField(Object holder) throws ReflectiveOperationException {
    Class<?> type = holder.getClass();
    while (type.getSuperclass() != Object.class) type = type.getSuperclass();
    Field field = type.getDeclaredField("nativeid");
    field.setAccessible(true);
    return field;
  }

  static long idOf(Object holder) throws ReflectiveOperationException {
    return idField(holder).getLong(holder);
  }

  static void setId(Object holder, long id) throws ReflectiveOperationException {
    idField(holder).setLong(holder, id);
  }

  v sprite() {
    v made = new v();
    made.ta(context, pool, new int[] {0xFF000001, 0xFF000002}, 0, 2, 2, 1);
    return made;
  }

  @Test
  void twoObjectsGivenOneIdAreRefusedOnceItsObjectIsGone() throws Exception {
    v first = sprite();
    long shared = idOf(first);
    v second = new v();
    setId(second, shared);
    second.W(0, 0, 1, 0, 0); // the same sprite, while it lives
    first.p();
    assertEquals(0, idOf(first));
    assertBadState("sprite is destroyed", () -> second.W(0, 0, 1, 0, 0));
    assertBadState("sprite is destroyed", second::p);
    assertEquals(0, idOf(second), "the refused destroy leaves it naming nothing");
    second.p();

    v fresh = sprite(); // may be given the slot that the first had, under a new id
    assertNotEquals(0, idOf(fresh));
    setId(second, shared);
    assertBadState("sprite is destroyed", () -> second.W(0, 0, 1, 0, 0));
    fresh.W(0, 0, 1, 0, 0);
    assertArrayEquals(new int[] {0xFF000001, 0xFF000002}, context.sa(0, 0, 2, 1));
    fresh.p();
  }

  @Test
  void anIdOfAnotherKindOrMadeUpIsRefused() throws Exception {
    qa matrix = identity();
    g notPool = new g();
    setId(notPool, idOf(matrix));
    assertBadState("memory pool is destroyed", () -> new v().V(context, notPool, 4, 4));
    assertBadState("memory pool is destroyed", notPool::IA);

    v sprite = sprite();
    k renderer = new k();
    renderer.ya(context, 4, 8);
    Object[][] cases = {
      // holder, the id it is given, a call that looks it up
      {new qa(), idOf(sprite), "matrix"},
      {new v(), idOf(matrix), "sprite"},
      {new w(), idOf(pool), "render context"},
      {new k(), idOf(context), "renderer"},
      {new g(), idOf(renderer), "memory pool"},
      {new v(), 12345L, "sprite"},
      {new qa(), -1L, "matrix"},
      {new g(), Long.MIN_VALUE, "memory pool"},
    };
    for (Object[] each : cases) {
      Object holder = each[0];
      setId(holder, (Long) each[1]);
      Executable destroy = () -> holder.getClass().getMethod("p").invoke(holder);
      String words = each[2] + " is destroyed";
      assertBadState(words, () -> unwrap(destroy));
      assertEquals(0, idOf(holder), words);
    }
    // What the ids were taken from is untouched.
    sprite.W(0, 0, 1, 0, 0);
    matrix.g(1);
    renderer.p();
    sprite.p();
    matrix.p();
  }

  /** Throws what a reflected call threw. */
  static void unwrap(Executable call) throws Throwable {
    try {
      call.execute();
    } catch (java.lang.reflect.InvocationTargetException thrown) {
      throw thrown.getCause();
    }
  }
}
