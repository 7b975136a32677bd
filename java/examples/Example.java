import java.awt.Canvas;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Graphics;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;

/** Opens a window and draws a shaded triangle, a translucent circle and a sprite in it. */
public final class Example extends Canvas {
  private final w context = new w();
  private final g pool = new g();
  private final b buffer = new b();
  private final k renderer = new k();
  private final v sprite = new v();
  private int width; // of the back buffer, 0 before the first paint
  private int height;

  public static void main(String[] arguments) {
    System.loadLibrary("tempera");
    EventQueue.invokeLater(Example::open); // AWT's thread then makes every call to the library
  }

  private static void open() {
    Example view = new Example();
    view.setPreferredSize(new Dimension(640, 480));
    Frame window = new Frame("Tempera");
    window.add(view);
    window.pack();
    window.addWindowListener(
        new WindowAdapter() {
          @Override
          public void windowClosing(WindowEvent event) {
            window.dispose(); // the JVM ends once no window is left
            view.destroy();
          }
        });
    window.setVisible(true);
  }

  private Example() {
    context.W(null, 0, 0); // a render context without textures
    pool.TA(context, 1 << 20); // memory for sprites
    renderer.ya(context, 1000, 1000); // room for models of 1000 faces and vertices
    int[] diamond = new int[48 * 48]; // 0xAARRGGBB
    for (int i = 0; i < diamond.length; i++) {
      int dx = Math.abs(i % 48 - 24);
      int dy = Math.abs(i / 48 - 24);
      diamond[i] = dx + dy < 22 ? 0xFFFFC020 : 0;
    }
    sprite.ta(context, pool, diamond, 0, 48, 48, 48);
  }

  // AWT calls this once the window can be drawn to, and again when it is uncovered or resized.
  @Override
  public void paint(Graphics graphics) {
    if (!isDisplayable()) return; // closed
    int w = Math.max(getWidth(), 1);
    int h = Math.max(getHeight(), 1);
    if (width == 0) {
      buffer.FA(context, this, w, h); // a back buffer for this canvas
    } else if (w != width || h != height) {
      buffer.U(this, w, h);
    }
    width = w;
    height = h;

    context.e(buffer); // draw into it
    context.t(0x203040); // clear
    renderer.YA(320, 40, 600, 440, 40, 440, 0xF01010, 0x10F010, 0x1010F0); // a shaded triangle
    context.ZA(480, 120, 80, 0x80FFFFFF, 1); // a translucent circle
    sprite.W(40, 40, 1, 0, 1); // the sprite, blended by its alpha
    buffer.ya(); // show it
  }

  @Override
  public void update(Graphics graphics) {
    paint(graphics); // without clearing to the background first
  }

  private void destroy() {
    sprite.p();
    buffer.p();
    renderer.p();
    pool.p();
    context.p();
  }
}
