/**
 * A memory pool: the arena in which sprites, fonts, masks, models and grounds keep their arrays.
 *
 * <p>When a pool runs short it compacts, then calls {@link w#R}, then grows by tenths. Once it is
 * destroyed, everything made in it raises {@link IllegalStateException} but for its own {@code p}.
 */
public class g {
  long nativeid;

  /** Creates a pool with room for {@code capacity} bytes before it first has to grow. */
  public native void TA(w context, int capacity);

  /** Destroys the pool, if there is one. */
  public native void p();

  /**
   * Releases all the pool's memory and unbinds it. Everything made in it keeps no elements and
   * raises {@link IllegalStateException} but for its own {@code p}, for a sprite its size and
   * borders, and for a model its use as the destination or storage of {@link xa#SA}; a sprite of it
   * that is a target is unbound. Inside a callback the memory goes when the interrupted call
   * returns.
   */
  public native void IA();

  /** Does nothing. */
  public native void T();
}
