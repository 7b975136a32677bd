import java.awt.Canvas;
import java.awt.Color;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Point;
import java.awt.Window;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import javax.imageio.ImageIO;

/**
 * Loaded into an example's JVM as an agent, so that the example runs by its own command line. It
 * waits for the window, checks with screenshots of the X server that the picture is shown, still
 * shown when the window has been resized and when it has been covered and uncovered, and then
 * closes the window as its close button would. The JVM must then end by itself. On a wrong picture
 * it writes the screenshot as PNG and ends the JVM with status 1. Which picture it expects, it
 * tells by the class of the window's canvas.
 */
public final class ExampleWatch {
  /** Something to see in a screenshot: null when it is there, else what is wrong. */
  private interface Check {
    String wrong(BufferedImage screen, Point origin);
  }

  /** A pixel of the canvas, and its colour. */
  private record Sample(String what, int x, int y, int rgb, int tolerance) implements Check {
    @Override
    public String wrong(BufferedImage screen, Point origin) {
      int found = ExampleWatch.rgb(screen, origin, x, y);
      if (near(found, rgb, tolerance)) return null;
      return String.format("%s: 0x%06X, not 0x%06X", what, found, rgb);
    }
  }

  /** At least {@code least} pixels of a rectangle of the canvas whose red outweighs the green. */
  private record Reds(String what, int x, int y, int width, int height, int least)
      implements Check {
    @Override
    public String wrong(BufferedImage screen, Point origin) {
      int count = 0;
      for (int i = 0; i < width * height; i++) {
        int found = rgb(screen, origin, x + i % width, y + i / width);
        if ((found >> 16 & 0xFF) - (found >> 8 & 0xFF) > 100) count++;
      }
      return count >= least ? null : what + ": " + count + " red pixels, not " + least;
    }
  }

  /** Of two pixels of the canvas, the first is warmer (red minus blue) by at least {@code by}. */
  private record Warmer(String what, int x1, int y1, int x2, int y2, int by) implements Check {
    @Override
    public String wrong(BufferedImage screen, Point origin) {
      int difference = warmth(rgb(screen, origin, x1, y1)) - warmth(rgb(screen, origin, x2, y2));
      return difference >= by ? null : what + ": warmer by " + difference + ", not " + by;
    }

    private static int warmth(int rgb) {
      return (rgb >> 16 & 0xFF) - (rgb & 0xFF);
    }
  }

  private static final int BACKGROUND = 0x203040; // of Example
  private static final int SKY = 0x406080; // of Scene

  // The triangle's corners are red, green and blue; near each one, its colour dominates. The circle
  // is white at alpha 128 over the background; the sprite is opaque.
  private static final Check[] EXAMPLE = {
    new Sample("background", 620, 460, BACKGROUND, 0),
    new Sample("triangle near its red corner", 320, 80, 0xE01818, 40),
    new Sample("triangle near its green corner", 575, 430, 0x18E018, 40),
    new Sample("triangle near its blue corner", 65, 430, 0x1818E0, 40),
    new Sample("circle over the background", 540, 80, 0x8F979F, 3),
    new Sample("sprite", 64, 64, 0xFFC020, 2),
  };

  // The text's first glyph, a T, has its top-left corner at (20, 20): a bar of 5 and a stem in
  // its middle column. The cube's red checks stand in the middle of the picture, whichever way it
  // has turned, and the floor is warmer under the lamp, at the front on the right.
  private static final Check[] SCENE = {
    new Sample("sky", 600, 40, SKY, 0),
    new Sample("the T's bar", 20, 20, 0xFFFFFF, 0),
    new Sample("the T's stem", 22, 26, 0xFFFFFF, 0),
    new Sample("beside the T's stem", 20, 26, SKY, 0),
    new Reds("the cube", 240, 160, 170, 180, 2000),
    new Warmer("the floor under the lamp", 560, 420, 40, 300, 40),
  };

  private static String prefix;

  public static void premain(String screenshotPrefix) {
    prefix = screenshotPrefix;
    Thread watcher = new Thread(ExampleWatch::watch, "watcher");
    watcher.setDaemon(true); // what keeps the JVM alive is the example's business
    watcher.start();
  }

  private static void watch() {
    try {
      Frame frame = awaitWindow();
      Canvas canvas = (Canvas) frame.getComponent(0);
      boolean scene = canvas.getClass().getSimpleName().equals("Scene");
      Check[] picture = scene ? SCENE : EXAMPLE;
      expect(canvas, "shown", picture);
      if (scene) expectTurning(canvas);

      EventQueue.invokeAndWait(() -> frame.setSize(800, 600));
      Sample grown =
          scene
              ? new Sample("sky where the window grew", 760, 20, SKY, 0)
              : new Sample("background where the window grew", 760, 560, BACKGROUND, 0);
      // The scene's projection follows the size of the window, so only its corners stay.
      Check[] resized =
          scene ? new Check[] {SCENE[0], SCENE[1], SCENE[2], grown} : concat(EXAMPLE, grown);
      expect(canvas, "resized", resized);

      Window cover = new Window(null);
      EventQueue.invokeAndWait(
          () -> {
            cover.setBackground(Color.BLACK);
            cover.setBounds(frame.getBounds());
            cover.setVisible(true);
          });
      expect(canvas, "covered", new Sample("cover", 620, 460, 0, 0));
      EventQueue.invokeAndWait(cover::dispose);
      expect(canvas, "uncovered", resized);

      EventQueue.invokeLater(
          () -> frame.dispatchEvent(new WindowEvent(frame, WindowEvent.WINDOW_CLOSING)));
      System.out.println("watcher: closing the window");
    } catch (Throwable failure) {
      failure.printStackTrace();
      Runtime.getRuntime().halt(1);
    }
  }

  /** The cube turns: two screenshots a little apart differ in its middle. */
  private static void expectTurning(Canvas canvas) throws Exception {
    BufferedImage before = screenshot();
    for (long end = System.nanoTime() + 5_000_000_000L; System.nanoTime() < end; ) {
      Thread.sleep(100);
      BufferedImage after = screenshot();
      Point origin = canvas.getLocationOnScreen();
      int changed = 0;
      for (int y = 160; y < 340; y++) {
        for (int x = 240; x < 410; x++) {
          if (rgb(before, origin, x, y) != rgb(after, origin, x, y)) changed++;
        }
      }
      if (changed > 500) {
        System.out.println("watcher: turning, as expected");
        return;
      }
    }
    throw new AssertionError("the cube does not turn");
  }

  private static Frame awaitWindow() throws InterruptedException {
    for (long end = System.nanoTime() + 20_000_000_000L; System.nanoTime() < end; ) {
      for (Frame frame : Frame.getFrames()) {
        if (frame.isShowing() && frame.getComponentCount() == 1) return frame;
      }
      Thread.sleep(50);
    }
    throw new AssertionError("no window within 20 s");
  }

  /** Waits up to 5 s for the samples to show; a picture that takes longer counts as not shown. */
  private static void expect(Canvas canvas, String when, Check... checks) throws Exception {
    String wrong = null;
    BufferedImage screen = null;
    for (long end = System.nanoTime() + 5_000_000_000L; System.nanoTime() < end; ) {
      screen = screenshot();
      Point origin = canvas.getLocationOnScreen();
      wrong = null;
      for (Check check : checks) {
        wrong = check.wrong(screen, origin);
        if (wrong != null) break;
      }
      if (wrong == null) break;
      Thread.sleep(100);
    }
    ImageIO.write(screen, "png", new File(prefix + "-" + when + ".png"));
    if (wrong != null) throw new AssertionError("when " + when + ", " + wrong);
    System.out.println("watcher: " + when + ", as expected");
  }

  private static int rgb(BufferedImage screen, Point origin, int x, int y) {
    return screen.getRGB(origin.x + x, origin.y + y) & 0xFFFFFF;
  }

  private static boolean near(int rgb, int expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
      if (Math.abs((rgb >> shift & 0xFF) - (expected >> shift & 0xFF)) > tolerance) return false;
    }
    return true;
  }

  private static Check[] concat(Check[] checks, Check more) {
    Check[] all = java.util.Arrays.copyOf(checks, checks.length + 1);
    all[checks.length] = more;
    return all;
  }

  /** The whole screen, as another X client (xwd) reads it from the server. */
  private static BufferedImage screenshot() throws IOException, InterruptedException {
    File dump = File.createTempFile("screen", ".xwd");
    try {
      Process xwd = new ProcessBuilder("xwd", "-root", "-silent", "-out", dump.getPath()).start();
      if (xwd.waitFor() != 0) throw new IOException("xwd failed");
      return decode(ByteBuffer.wrap(Files.readAllBytes(dump.toPath())));
    } finally {
      dump.delete();
    }
  }

  // A dump is a header of 32-bit fields, the window's name, a colour map and the rows of pixels.
  private static BufferedImage decode(ByteBuffer dump) throws IOException {
    if (dump.getInt(0) > 0xFFFF) dump.order(ByteOrder.LITTLE_ENDIAN);
    int headerSize = dump.getInt(0);
    int width = dump.getInt(16);
    int height = dump.getInt(20);
    boolean lsbFirst = dump.getInt(28) == 0;
    int bitsPerPixel = dump.getInt(44);
    int bytesPerLine = dump.getInt(48);
    int colours = dump.getInt(76);
    if (dump.getInt(8) != 2 || bitsPerPixel != 32) throw new IOException("not a 32-bit ZPixmap");
    ByteBuffer pixels = dump.position(headerSize + 12 * colours).slice();
    pixels.order(lsbFirst ? ByteOrder.LITTLE_ENDIAN : ByteOrder.BIG_ENDIAN);
    BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) image.setRGB(x, y, pixels.getInt(y * bytesPerLine + 4 * x));
    }
    return image;
  }

  private ExampleWatch() {}
}
