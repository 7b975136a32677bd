/** A canvas: a back buffer to draw into ({@link w#e}), and the AWT component that shows it. */
public class b {
  long nativeid;

  /** Creates a buffer whose pixels are not yet defined. The component is held weakly. */
  public native void FA(w context, Object component, int width, int height);

  /** Replaces the component and the buffer. If the old buffer was bound, bind the new one. */
  public native void U(Object component, int width, int height);

  /**
   * Shows the buffer at the top left of the component, which must have a window of its own, as a
   * displayable {@link java.awt.Canvas} has. Raises a {@link RuntimeException} that names the step
   * at which AWT refused, or {@link IllegalStateException} if the window cannot take the pixels.
   */
  public native void ya();

  /** Like {@link #ya}, for the part of the buffer that lies in a rectangle. */
  public native void TA(int x, int y, int width, int height);

  /** Destroys the canvas, if there is one, and unbinds it. */
  public native void p();
}
