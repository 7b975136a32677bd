/**
 * A span mask: a shape of one span in each row, to which a draw can be limited. It never changes,
 * and serves any render context.
 */
public class va {
  long nativeid;

  /**
   * Creates the mask, with as many rows as the shorter array has entries; a null array has none.
   *
   * @param rowStarts first column of each span, from where a draw places the mask
   * @param rowLengths pixels in each span; 0 or less for an empty row
   */
  public native void BA(
      w context, g pool, int unused1, int unused2, int[] rowStarts, int[] rowLengths);

  /** Destroys the mask, if there is one. */
  public native void p();
}
