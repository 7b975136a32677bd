/**
 * A canvas: a back buffer to draw into ({@link w#e}), and the AWT component that shows it.
 *
 * <p>When {@link #ya} or {@link #TA} cannot show the buffer, the message starts with the step that
 * failed, and a cause follows it:
 *
 * <ul>
 *   <li>{@code getawt} ({@link RuntimeException}): the Java runtime lacks the AWT native interface,
 *       as a headless-only one does (on Debian, {@code openjdk-17-jre-headless} without {@code
 *       openjdk-17-jre}), or the property {@code java.home} does not name the runtime. Run the
 *       program with a whole runtime, and leave {@code java.home} as it is. {@code getawt: AWT
 *       refused version 1.4 of its native interface} means that the runtime has the interface but
 *       will not serve it, as one that was built without displays does; the same remedy applies.
 *   <li>{@code awt.getdrawingsurface} ({@link RuntimeException}): the component is null, has been
 *       collected (the canvas holds it weakly, so keep a reference), is not a {@link
 *       java.awt.Component}, or is lightweight and has no window of its own (a {@link
 *       java.awt.Container}, any Swing component). Show the buffer in a {@link java.awt.Canvas},
 *       handing it over with {@link #U} if need be.
 *   <li>{@code ds.lock N}, N odd ({@link RuntimeException}): the component is not displayable. It
 *       is not yet in a window that has been packed or shown, its window has been disposed, or the
 *       JVM is headless (without a display, or with {@code java.awt.headless=true}). Show the
 *       buffer from the component's {@code paint}, which AWT calls once it can be drawn to and
 *       again when it is uncovered or resized, or once {@code isDisplayable()} is true. Without a
 *       display, read the pixels with {@link w#sa} instead.
 *   <li>{@code ds.getdrawingsurfaceinfo} ({@link RuntimeException}): AWT could not describe the
 *       component's window. This is rare: the window was being destroyed, or memory ran out. Show
 *       the next frame as usual.
 *   <li>{@code flip failed}, {@code backbuffer partial flip failed} ({@link IllegalStateException}):
 *       the window system refused the pixels. On Linux, the display does not have 24 bits (run
 *       Xvfb, for one, with {@code -screen 0 1024x768x24}), or another X client destroyed the
 *       window. Nothing was shown; the buffer is unchanged.
 * </ul>
 *
 * <p>The AWT lock is released and nothing is left behind in each case.
 */
public class b {
  long nativeid;

  /** Creates a buffer whose pixels are not yet defined. The component is held weakly. */
  public native void FA(w context, Object component, int width, int height);

  /**
   * Replaces the component and the buffer, as when the window is resized. A buffer that was bound
   * is unbound: bind it again with {@link w#e} before drawing into it.
   */
  public native void U(Object component, int width, int height);

  /**
   * Shows the buffer at the top left of the component, which must have a window of its own, as a
   * displayable {@link java.awt.Canvas} has. Raises a {@link RuntimeException} that names the step
   * at which AWT refused, or {@link IllegalStateException} if the window cannot take the pixels;
   * the class's description says what each means and what to do.
   */
  public native void ya();

  /** Like {@link #ya}, for the part of the buffer that lies in a rectangle. */
  public native void TA(int x, int y, int width, int height);

  /** Destroys the canvas, if there is one, and unbinds it. */
  public native void p();
}
