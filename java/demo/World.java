import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;

/** The 3D scene. There is no depth buffer, so tiles and models are drawn from far to near. */
final class World {
  private static final int TURN = 16384;
  private static final int HAZE = 0xDCDCD4;
  private static final int FLAME = 0xFF8820;
  private static final int FIRE_X = 31 * Terrain.TILE;
  private static final int FIRE_Z = 30 * Terrain.TILE;
  private static final int SPARKS = 70;

  /** Something to draw at (x, z), sorted as if it stood {@code reach} nearer. */
  private static final class Item {
    int x;
    int z;
    int reach;
    Runnable draw;
  }

  final Terrain terrain;
  double heading; // of the camera, in radians from the z axis toward the x axis

  private final w context;
  private final k renderer;
  private final List<Item> items = new ArrayList<>();
  private final qa camera = new qa();
  private final qa placement = new qa();
  private final xa figure;
  private final xa pose = new xa();
  private final xa poseStorage = new xa();
  private final Item walker;
  private pa walkerShadow;
  private double time;

  World(w context, g pool, k renderer) {
    this.context = context;
    this.renderer = renderer;
    camera.pa();
    placement.pa();
    context.SA(camera);
    context.d(50, 1800);
    context.Q(HAZE, 0, 0);
    context.JA(1);
    context.B(0xFFF4E8, 0.75f, 0.1f, 0.62f, -0.66f, 0.3f);
    context.ya(2);

    terrain = new Terrain(context, pool);
    xa[] trees = {
      Shapes.pine().build(context, pool, true), Shapes.oak().build(context, pool, true)
    };
    for (int x = 0; x < Terrain.TILES; x++) {
      for (int z = 0; z < Terrain.TILES; z++) {
        addTile(x, z, trees);
      }
    }
    for (int[] house : new int[][] {{1760, 2110, 28}, {2000, 2250, 4}, {1760, 2400, 40}}) {
      place(Shapes.house(house[2]).build(context, pool, true), house[0], house[1]);
    }
    place(Shapes.tower().build(context, pool, true), 2215, 2640);
    place(trees[1], 2230, 2010);

    xa logs = Shapes.hearth().build(context, pool, false);
    add(FIRE_X, FIRE_Z, 90, () -> drawFire(logs));
    figure = Shapes.figure().build(context, pool, false);
    pose.oa(context);
    poseStorage.oa(context);
    walker = add(0, 0, 70, this::drawWalker);
  }

  private Item add(int x, int z, int reach, Runnable draw) {
    Item item = new Item();
    item.x = x;
    item.z = z;
    item.reach = reach;
    item.draw = draw;
    items.add(item);
    return item;
  }

  private void addTile(int tileX, int tileZ, xa[] trees) {
    int x = tileX * Terrain.TILE + Terrain.TILE / 2;
    int z = tileZ * Terrain.TILE + Terrain.TILE / 2;
    add(x, z, 0, () -> {
      renderer.W(terrain.land, tileX, tileZ);
      renderer.W(terrain.lake, tileX, tileZ);
    });
    double fromVillage = distance(x - Terrain.MIDDLE, z - Terrain.MIDDLE);
    boolean wooded = Art.hash(tileX, tileZ) < Art.noise(2 * tileX, 2 * tileZ, 16) - 0.36;
    if (wooded && fromVillage > 720 && terrain.cover(tileX, tileZ) == Texture.GRASS) {
      int offset = (int) (40 * Art.hash(tileZ, tileX));
      place(trees[offset % 3 / 2], x - offset, z + offset - 40);
    }
  }

  /** Stands a model on the ground, and its shadow under it. */
  private void place(xa model, int x, int z) {
    pa shadow = model.EA(null);
    terrain.land.H(shadow, x, 0, z, 0, 0);
    shadow.p();
    add(x, z, model.k() + Terrain.TILE, () -> renderer.MA(model, standAt(x, z), null, 0));
  }

  private qa standAt(int x, int z) {
    placement.U(x, terrain.land.ca(x, z), z);
    return placement;
  }

  void draw(int width, int height, double seconds) {
    time = seconds;
    heading = 0.12 + seconds / 12;
    int eyeX = (int) (Terrain.MIDDLE - 620 * Math.sin(heading));
    int eyeZ = (int) (Terrain.MIDDLE - 620 * Math.cos(heading));
    int eyeY = Math.min(-290, terrain.land.ca(eyeX, eyeZ) - 190);
    camera.P(eyeX, eyeY, eyeZ, Terrain.MIDDLE, -110, Terrain.MIDDLE, 0, 1, 0);
    context.GA(width / 2, height / 2, height * 9 / 8, height * 9 / 8);

    moveWalker();
    float flicker = (float) (0.6 + 0.4 * Art.noise(seconds * 30, 0, 4));
    context.WA(1, new int[] {FIRE_X, -70, FIRE_Z, 70, FLAME}, new float[] {flicker});
    lightGround(0, FIRE_X, FIRE_Z, 220);
    lightGround(1, walker.x, walker.z, 140);
    terrain.land.G(new float[] {flicker, 0.6f});

    for (int y = 0; y < height; y++) {
      context.ma(0, y, width, Art.mix(0x5C8CCC, HAZE, 4.5 * y / height), 0);
    }
    items.sort(
        Comparator.comparingDouble(item -> item.reach - distance(item.x - eyeX, item.z - eyeZ)));
    items.forEach(item -> item.draw.run());
  }

  private static double distance(int dx, int dz) {
    return Math.sqrt(dx * dx + dz * dz);
  }

  /** A light is moved by adding it anew. It covers the whole of every tile in its window. */
  private void lightGround(int id, int x, int z, int radius) {
    int[] cover = new int[100];
    Arrays.fill(cover, 1);
    terrain.land.N(id);
    terrain.land.a(id, x, terrain.land.ca(x, z) - 50, z, radius, FLAME, cover);
  }

  /** Animation works on a cheap copy, so that the figure itself stays at rest. */
  private void moveWalker() {
    double angle = time / 2 - 0.5;
    int swing = (int) (1400 * Math.cos(time * 6));
    figure.SA(pose, poseStorage, Mesh.FUNCTIONS, false, true);
    for (int limb = 1; limb <= 4; limb++) {
      int joint = limb <= 2 ? Shapes.HIP : Shapes.SHOULDER;
      pose.va(/* pivot */ 0, null, 0, -joint, 0, 0, false);
      pose.va(/* rotate */ 2, new int[] {limb}, limb % 3 == 1 ? swing : -swing, 0, 0, 0, false);
    }
    pose.za(/* rotate */ 2, 0, (int) (-angle * TURN / (2 * Math.PI)), 0);
    pose.KA();

    terrain.land.ba(walkerShadow, walker.x, 0, walker.z, 0, 0);
    walker.x = (int) (FIRE_X + 120 * Math.cos(angle));
    walker.z = (int) (FIRE_Z + 120 * Math.sin(angle));
    pa shadow = pose.EA(walkerShadow); // a new mask if the old one is too small
    if (walkerShadow != null && walkerShadow != shadow) {
      walkerShadow.p();
    }
    walkerShadow = shadow;
    terrain.land.H(walkerShadow, walker.x, 0, walker.z, 0, 0);
  }

  private void drawWalker() {
    renderer.MA(pose, standAt(walker.x, walker.z), null, 0);
  }

  /** Particles are sorted among the faces of the model that they are drawn with. */
  private void drawFire(xa logs) {
    int[] positions = new int[3 * SPARKS];
    int[] colours = new int[SPARKS];
    int[] sizes = new int[SPARKS];
    short[] textures = new short[SPARKS];
    for (int i = 0; i < SPARKS; i++) {
      double age = (time * 0.7 + Art.hash(i, 0)) % 1;
      boolean smoke = i % 3 == 0;
      double spread = smoke ? 10 + 25 * age : 24 * (1 - age);
      double rise = 6 + (smoke ? 30 + 110 * age : 48 * age);
      positions[3 * i] = (int) (4096 * (FIRE_X + spread * (Art.hash(i, 1) - 0.5)));
      positions[3 * i + 1] = (int) (4096 * (terrain.land.ca(FIRE_X, FIRE_Z) - rise));
      positions[3 * i + 2] = (int) (4096 * (FIRE_Z + spread * (Art.hash(i, 2) - 0.5)));
      colours[i] =
          smoke
              ? Art.withAlpha(0xB0A8A4, 0.5 * (1 - age))
              : Art.withAlpha(Art.mix(0xFFE870, 0xF04010, age * 1.3), 1.2 - age);
      sizes[i] = (int) (smoke ? 25000 + 45000 * age : 30000 - 20000 * age);
      textures[i] = (short) Texture.SPARK.ordinal();
    }
    renderer.FA(
        context, logs, standAt(FIRE_X, FIRE_Z), null, 0,
        positions, colours, sizes, textures, new byte[SPARKS], SPARKS, new int[0]);
  }
}
