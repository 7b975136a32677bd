import java.awt.Canvas;
import java.awt.Dimension;
import java.awt.EventQueue;
import java.awt.Frame;
import java.awt.Graphics;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.util.Arrays;
import javax.swing.Timer;

/** Opens a window and draws a textured cube that turns over a lit floor, with a line of text. */
public final class Scene extends Canvas {
  private static final int CHECKS = 0; // the id of the cube's texture
  private static final String LETTERS = "TEMPRA3D";
  private static final String[] GLYPHS = { // 7 rows of 5 pixels; bit 4 of a row is its left pixel
    "31 4 4 4 4 4 4", "31 16 16 30 16 16 31", "17 27 21 21 17 17 17", "30 17 17 30 16 16 16",
    "30 17 17 30 20 18 17", "14 17 17 31 17 17 17", "30 1 1 14 1 1 30", "30 17 17 17 17 17 30"
  };

  private final w context = new Textures();
  private final g pool = new g();
  private final b buffer = new b();
  private final k renderer = new k();
  private final ra font = new ra();
  private final qa camera = new qa();
  private final qa placement = new qa();
  private final xa floor = new xa();
  private final xa cube = new xa();
  private final xa turned = new xa(); // a cheap copy of the cube, turned afresh for each frame
  private final xa storage = new xa();
  private int width; // of the back buffer, 0 before the first paint
  private int height;
  private int angle; // 16384 steps to a turn

  /** The library asks for a texture's description, then for its texels, when a face needs it. */
  private static final class Textures extends w {
    @Override
    protected boolean X(short id) {
      l(id, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true);
      return true;
    }

    @Override
    protected boolean m(short id) {
      int[] texels = new int[128 * 128];
      for (int i = 0; i < texels.length; i++) {
        texels[i] = (i % 128 / 32 + i / 128 / 32) % 2 == 0 ? 0xFFFFFFFF : 0xFFE04020;
      }
      J(id, 0, 0, true, false, false, 0, 0, 0, 0, 0, true, true, texels);
      return true;
    }
  }

  public static void main(String[] arguments) {
    System.loadLibrary("tempera");
    EventQueue.invokeLater(Scene::open); // AWT's thread then makes every call to the library
  }

  private static void open() {
    Scene view = new Scene();
    view.setPreferredSize(new Dimension(640, 480));
    Frame window = new Frame("Tempera");
    window.add(view);
    window.pack();
    Timer ticks = new Timer(20, event -> view.repaint()); // on AWT's thread too
    window.addWindowListener(
        new WindowAdapter() {
          @Override
          public void windowClosing(WindowEvent event) {
            ticks.stop();
            window.dispose(); // the JVM ends once no window is left
            view.destroy();
          }
        });
    window.setVisible(true);
    ticks.start();
  }

  private Scene() {
    context.W(this, 0, 0); // a render context with a texture cache
    pool.TA(context, 1 << 20);
    renderer.ya(context, 200, 200); // room for models of 200 faces and vertices
    camera.pa();
    placement.pa(); // the identity: the models stand where they were built
    camera.P(0, -200, -380, 0, -50, 0, 0, 1, 0); // the eye above and in front; y runs down
    context.SA(camera);
    context.JA(0.5f); // ambient light
    context.B(0xFFFFFF, 0.9f, 0.3f, -0.4f, -1, -0.5f); // the sun, toward which (dx, dy, dz) points
    context.WA(1, new int[] {140, -150, -140, 400, 0xFF6000}, new float[] {0.1f}); // an orange lamp

    // The floor: 8 x 8 squares of 100 at y = 0, seen from above. Point lights reach a model's
    // vertices, so a floor that shows one needs more than its four corners.
    int[] fx = new int[81], fy = new int[81], fz = new int[81];
    for (int i = 0; i < 81; i++) {
      fx[i] = (i % 9 - 4) * 100;
      fz[i] = (i / 9 - 4) * 100;
    }
    short[] first = new short[128], second = new short[128], third = new short[128];
    for (int square = 0; square < 64; square++) {
      int corner = square / 8 * 9 + square % 8; // its least x and z
      for (int half = 0; half < 2; half++) {
        first[2 * square + half] = (short) corner;
        second[2 * square + half] = (short) (corner + 1 + 9 * half);
        third[2 * square + half] = (short) (corner + 10 - half);
      }
    }
    short[] grey = new short[128];
    Arrays.fill(grey, hsl(0, 0, 60));
    floor.P(context, pool, 81, 81, fx, fy, fz, null, null, 128, first, second, third, null, null,
        null, null, grey, null, null, 0, null, 0, null, null, null, null, null, null, null, null,
        null, null, null, null, null, 0, 0, 0, xa.RF_POINTLIGHTS, 128, 768, null);

    // The cube: 100 wide, its bottom at y = 0. Each face is two triangles, anticlockwise on the
    // screen when seen from outside, and one texture mapping: its vertices at (0, 0), (1, 0) and
    // (0, 1) of the texture.
    int[] x = new int[8], y = new int[8], z = new int[8];
    for (int i = 0; i < 8; i++) {
      x[i] = (i & 1) == 0 ? -50 : 50;
      y[i] = (i & 2) == 0 ? 0 : -100;
      z[i] = (i & 4) == 0 ? -50 : 50;
    }
    // Each side by its corners at the top left, bottom left, bottom right and top right.
    int[][] sides = {{2, 0, 1, 3}, {3, 1, 5, 7}, {7, 5, 4, 6}, {6, 4, 0, 2}, {6, 2, 3, 7}};
    short[] a = new short[10], b = new short[10], c = new short[10];
    short[] p = new short[5], mu = new short[5], nv = new short[5];
    byte[] mappings = new byte[10];
    for (int side = 0; side < 5; side++) { // the four sides and the top; corners anticlockwise
      int[] q = sides[side];
      p[side] = (short) q[0];
      mu[side] = (short) q[3];
      nv[side] = (short) q[1];
      for (int half = 0; half < 2; half++) {
        a[2 * side + half] = (short) q[0];
        b[2 * side + half] = (short) q[1 + half];
        c[2 * side + half] = (short) q[2 + half];
        mappings[2 * side + half] = (byte) side;
      }
    }
    short[] white = new short[10];
    short[] textures = new short[10];
    Arrays.fill(white, hsl(0, 0, 100));
    Arrays.fill(textures, (short) CHECKS);
    byte[] flat = new byte[10];
    Arrays.fill(flat, (byte) 1); // one normal a face, not smooth across the edges
    int mask = xa.FM_POSITION_X | xa.FM_POSITION_Z | xa.FM_NORMALS;
    cube.P(context, pool, 8, 8, x, y, z, null, null, 10, a, b, c, flat, null, null, mappings,
        white, textures, null, 0, null, 5, new byte[5], p, mu, nv, null, null, null, null, null,
        null, null, null, null, 0, 0, mask, xa.RF_POINTLIGHTS, 128, 512, null);
    turned.oa(context);
    storage.oa(context);

    byte[][] glyphs = new byte[LETTERS.length()][];
    for (int i = 0; i < glyphs.length; i++) {
      glyphs[i] = new byte[5 * 7];
      String[] rows = GLYPHS[i].split(" ");
      for (int pixel = 0; pixel < 5 * 7; pixel++) {
        glyphs[i][pixel] = (byte) (Integer.parseInt(rows[pixel / 5]) >> 4 - pixel % 5 & 1);
      }
    }
    int[] fives = {5, 5, 5, 5, 5, 5, 5, 5}, sevens = {7, 7, 7, 7, 7, 7, 7, 7};
    font.va(context, pool, glyphs, fives, sevens, new int[8], new int[8]);
  }

  private static short hsl(int hue, int saturation, int lightness) {
    return (short) (hue << 10 | saturation << 7 | lightness);
  }

  // AWT calls this once the window can be drawn to, when it is uncovered or resized, and after
  // each repaint() of the timer.
  @Override
  public void paint(Graphics graphics) {
    if (!isDisplayable()) return; // closed
    int w = Math.max(getWidth(), 1);
    int h = Math.max(getHeight(), 1);
    if (width == 0) {
      buffer.FA(context, this, w, h);
    } else if (w != width || h != height) {
      buffer.U(this, w, h); // which unbinds it
    }
    width = w;
    height = h;

    context.e(buffer); // binds it, with the projection centre in its middle
    context.GA(w / 2, h / 2, h, h); // a screen x of centreX + x * h / z
    context.t(0x406080);
    renderer.MA(floor, placement, null, 0);
    // A model keeps the light it was lit with when the placement turns it, so the copy is turned
    // by an edit that turns its normals and lights it again: the sun stays where it is.
    cube.SA(turned, storage, cube.RA(), false, true);
    turned.C(angle);
    angle = (angle + 64) % 16384;
    renderer.MA(turned, placement, null, 0);
    String text = "TEMPERA 3D";
    for (int i = 0; i < text.length(); i++) { // each glyph by its top-left corner
      int glyph = LETTERS.indexOf(text.charAt(i));
      if (glyph >= 0) font.B(glyph, 20 + 8 * i, 20, 0xFFFFFF, 0);
    }
    buffer.ya(); // show it
  }

  @Override
  public void update(Graphics graphics) {
    paint(graphics); // without clearing to the background first
  }

  private void destroy() {
    font.p();
    storage.p();
    turned.p();
    cube.p();
    floor.p();
    placement.p();
    camera.p();
    buffer.p();
    renderer.p();
    pool.p();
    context.p();
  }
}
