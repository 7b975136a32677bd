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
 * Loaded into the example's JVM as an agent, so that the example runs by its own command line. It
 * waits for the window, checks with screenshots of the X server that the picture is shown, still
 * shown when the window has been resized and when it has been covered and uncovered, and then
 * closes the window as its close button would. The JVM must then end by itself. On a wrong picture
 * it writes the screenshot as PNG and ends the JVM with status 1.
 */
public final class ExampleWatch {
  private static final int BACKGROUND = 0x203040;

  /** Where to look, in the example's canvas, and what should be there. */
  private record Sample(String what, int x, int y, int rgb, int tolerance) {}

  // The triangle's corners are red, green and blue; near each one, its colour dominates. The circle
  // is white at alpha 128 over the background; the sprite is opaque.
  private static final Sample[] PICTURE = {
    new Sample("background", 620, 460, BACKGROUND, 0),
    new Sample("triangle near its red corner", 320, 80, 0xE01818, 40),
    new Sample("triangle near its green corner", 575, 430, 0x18E018, 40),
    new Sample("triangle near its blue corner", 65, 430, 0x1818E0, 40),
    new Sample("circle over the background", 540, 80, 0x8F979F, 3),
    new Sample("sprite", 64, 64, 0xFFC020, 2),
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
      expect(canvas, "shown", PICTURE);

      EventQueue.invokeAndWait(() -> frame.setSize(800, 600));
      Sample grown = new Sample("background where the window grew", 760, 560, BACKGROUND, 0);
      expect(canvas, "resized", concat(PICTURE, grown));

      Window cover = new Window(null);
      EventQueue.invokeAndWait(
          () -> {
            cover.setBackground(Color.BLACK);
            cover.setBounds(frame.getBounds());
            cover.setVisible(true);
          });
      expect(canvas, "covered", new Sample("cover", 620, 460, 0, 0));
      EventQueue.invokeAndWait(cover::dispose);
      expect(canvas, "uncovered", PICTURE);

      EventQueue.invokeLater(
          () -> frame.dispatchEvent(new WindowEvent(frame, WindowEvent.WINDOW_CLOSING)));
      System.out.println("watcher: closing the window");
    } catch (Throwable failure) {
      failure.printStackTrace();
      Runtime.getRuntime().halt(1);
    }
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
  private static void expect(Canvas canvas, String when, Sample... samples) throws Exception {
    String wrong = null;
    BufferedImage screen = null;
    for (long end = System.nanoTime() + 5_000_000_000L; System.nanoTime() < end; ) {
      screen = screenshot();
      Point origin = canvas.getLocationOnScreen();
      wrong = null;
      for (Sample sample : samples) {
        int rgb = screen.getRGB(origin.x + sample.x, origin.y + sample.y) & 0xFFFFFF;
        if (!near(rgb, sample.rgb, sample.tolerance)) {
          wrong = String.format("%s: 0x%06X, not 0x%06X", sample.what, rgb, sample.rgb);
          break;
        }
      }
      if (wrong == null) break;
      Thread.sleep(100);
    }
    ImageIO.write(screen, "png", new File(prefix + "-" + when + ".png"));
    if (wrong != null) throw new AssertionError("when " + when + ", " + wrong);
    System.out.println("watcher: " + when + ", as expected");
  }

  private static boolean near(int rgb, int expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
      if (Math.abs((rgb >> shift & 0xFF) - (expected >> shift & 0xFF)) > tolerance) return false;
    }
    return true;
  }

  private static Sample[] concat(Sample[] samples, Sample more) {
    Sample[] all = java.util.Arrays.copyOf(samples, samples.length + 1);
    all[samples.length] = more;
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
