import java.awt.Canvas;
import java.awt.Dimension;
import java.awt.Frame;
import java.awt.GraphicsEnvironment;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/** An example client. Start here: it makes the objects, and draws a frame, in the usual order. */
public final class Demo {
  private static final int WIDTH = 1024;
  private static final int HEIGHT = 768;

  private final w context = new Context();
  private final b canvas = new b();
  private final World world;
  private final Overlay overlay;
  private int width = WIDTH;
  private int height = HEIGHT;
  private double frameMillis;

  /** The library asks for a texture when it first needs one. */
  private static final class Context extends w {
    @Override
    protected boolean X(short id) {
      Texture texture = Texture.values()[id];
      l(id, 0, 0, true, false, false, 0, 0, texture.kind(), texture.average, 0, true, true);
      return true;
    }

    @Override
    protected boolean m(short id) {
      Texture texture = Texture.values()[id];
      int[] texels = Art.paint(128, 128, texture.painter);
      J(id, 0, 0, true, false, false, 0, 0, texture.kind(), texture.average, 0, true, true, texels);
      return true;
    }

    @Override
    protected Object qa() {
      return new pa();
    }
  }

  private Demo(Object component) {
    context.W(this, 0, 0);
    g pool = new g();
    pool.TA(context, 16 << 20);
    context.QA(pool);
    canvas.FA(context, component, width, height);
    k renderer = new k();
    renderer.ya(context, 4096, 4096);
    world = new World(context, pool, renderer);
    overlay = new Overlay(context, pool, renderer, world);
  }

  private void drawFrame(double seconds) {
    long start = System.nanoTime();
    context.e(canvas);
    world.draw(width, height, seconds);
    overlay.draw(width, height, frameMillis);
    frameMillis += ((System.nanoTime() - start) / 1e6 - frameMillis) / 8;
  }

  private static void drawToFile(File file) throws IOException {
    Demo demo = new Demo(file);
    for (int frame = 0; frame < 100; frame++) {
      demo.drawFrame(0); // until the frame time has settled
    }
    BufferedImage image = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
    image.setRGB(0, 0, WIDTH, HEIGHT, demo.context.sa(0, 0, WIDTH, HEIGHT), 0, WIDTH);
    ImageIO.write(image, "png", file);
    System.out.println("Wrote " + file);
  }

  private static void drawInWindow() throws InterruptedException {
    Canvas view = new Canvas();
    view.setIgnoreRepaint(true);
    view.setPreferredSize(new Dimension(WIDTH, HEIGHT));
    Frame window = new Frame("Tempera");
    window.addWindowListener(
        new WindowAdapter() {
          @Override
          public void windowClosing(WindowEvent event) {
            System.exit(0);
          }
        });
    window.add(view);
    window.pack();
    window.setVisible(true);

    Demo demo = new Demo(view);
    for (long start = System.nanoTime(); ; Thread.sleep(8)) {
      Dimension size = view.getSize();
      if (size.width != demo.width || size.height != demo.height) {
        demo.width = Math.max(size.width, 1);
        demo.height = Math.max(size.height, 1);
        demo.canvas.U(view, demo.width, demo.height);
      }
      demo.drawFrame((System.nanoTime() - start) / 1e9);
      demo.canvas.ya();
    }
  }

  public static void main(String[] arguments) throws Exception {
    System.setProperty("sun.awt.noerasebackground", "true");
    System.loadLibrary("tempera");
    if (arguments.length == 2 && arguments[0].equals("--png")) {
      drawToFile(new File(arguments[1]));
    } else if (arguments.length != 0) {
      System.err.println("usage: demo [--png FILE]");
      System.exit(2);
    } else if (GraphicsEnvironment.isHeadless()) {
      drawToFile(new File("demo.png"));
    } else {
      drawInWindow();
    }
  }
}
