/**
 * A shadow mask: the footprint of a model or a ground tile, to add to a ground's shadows or remove
 * from them. The library asks {@link w#qa} for the object when it has a new footprint to return.
 */
public class pa {
  long nativeid;

  /** Destroys the mask, if there is one. */
  public native void p();
}
