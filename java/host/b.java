/** A canvas: a back buffer to draw into ({@link w#e}), and the AWT component that shows it. */
public class b {
  long nativeid;

  /** Creates a buffer whose pixels are not yet defined. The component is held weakly. */
  public native void FA(w context, Object component, int width, int height);

  /** Replaces the component and the buffer. If the old buffer was bound, bind the new one. */
  public native void U(Object component, int width, int height);

  /** Destroys the canvas, if there is one, and unbinds it. */
  public native void p();
}
