import java.util.ArrayList;
import java.util.List;

/** Two grounds: hills round a village, and the translucent lake that lies on them at y = 0. */
final class Terrain {
  static final int TILES = 64;
  static final int TILE = 64;
  static final int MIDDLE = TILES * TILE / 2;

  private static final int[][][] HALVES = {{{0, 0}, {1, 0}, {0, 1}}, {{1, 1}, {0, 1}, {1, 0}}};

  final fa land = new fa();
  final fa lake = new fa();
  private final int[][] heights = new int[TILES + 1][TILES + 1];

  Terrain(w context, g pool) {
    for (int x = 0; x <= TILES; x++) {
      for (int z = 0; z <= TILES; z++) {
        heights[x][z] = (int) -elevation(x, z);
      }
    }
    int[][] level = new int[TILES + 1][TILES + 1];
    land.i(context, pool, TILES, TILES, heights, heights, TILE, 0, fa.GROUND_SHADOWS);
    lake.i(context, pool, TILES, TILES, level, level, TILE, 0, fa.GROUND_FLAGKIND);
    for (int x = 0; x < TILES; x++) {
      for (int z = 0; z < TILES; z++) {
        buildTiles(x, z);
      }
    }
    land.aa();
    lake.aa();
  }

  private static double elevation(int x, int z) {
    double fromVillage = Math.hypot(x - 32, z - 32);
    double ridges = Math.pow(Art.noise(2 * x, 2 * z, 32), 2);
    double hills = Art.ease(Art.clamp((fromVillage - 6) / 18)) * ridges;
    double fromLake = Math.hypot(x - 38.5, (z - 37) * 0.8);
    double basin = Art.ease(Art.clamp(1.25 - fromLake / 6));
    return (30 + 900 * hills) * (1 - basin) - 45 * basin;
  }

  Texture cover(int x, int z) {
    if (heights[x][z] > -14) {
      return Texture.SAND;
    } else if (heights[x][z] < -260) {
      return Texture.ROCK;
    }
    boolean lane = Math.abs(x - 30 - Math.sin(z / 2.5)) < 0.6;
    return lane || Math.hypot(x - 31, z - 30) < 1.5 ? Texture.EARTH : Texture.GRASS;
  }

  /** A corner is {x, z, colour, texture}; where textures differ the library blends them. */
  private void buildTiles(int x, int z) {
    List<int[]> dry = new ArrayList<>();
    List<int[]> wet = new ArrayList<>();
    for (int[][] half : HALVES) {
      List<int[]> shore = new ArrayList<>();
      for (int i = 0; i < 3; i++) {
        int[] from = half[i];
        int[] to = half[(i + 1) % 3];
        int cornerX = x + from[0];
        int cornerZ = z + from[1];
        int grey = (int) (62 + 14 * Art.noise(cornerX * 2, cornerZ * 2, 8));
        int texture = cover(cornerX, cornerZ).ordinal();
        dry.add(new int[] {from[0] * TILE, from[1] * TILE, grey, texture});

        // The water's outline: the corners under it, and the points where edges cross it.
        int depth = heights[cornerX][cornerZ];
        int nextDepth = heights[x + to[0]][z + to[1]];
        if (depth > 0) {
          shore.add(water(from, to, 0));
        }
        if (depth > 0 != nextDepth > 0) {
          shore.add(water(from, to, (double) depth / (depth - nextDepth)));
        }
      }
      for (int i = 2; i < shore.size(); i++) {
        wet.addAll(List.of(shore.get(0), shore.get(i - 1), shore.get(i)));
      }
    }
    buildTile(land, x, z, dry);
    buildTile(lake, x, z, wet);
  }

  private static int[] water(int[] from, int[] to, double along) {
    int x = (int) Math.round(TILE * (from[0] + (to[0] - from[0]) * along));
    int z = (int) Math.round(TILE * (from[1] + (to[1] - from[1]) * along));
    return new int[] {x, z, 127, Texture.WATER.ordinal()};
  }

  private static void buildTile(fa ground, int x, int z, List<int[]> corners) {
    int[] repeats = corners.stream().mapToInt(corner -> 2 * TILE).toArray();
    ground.pa(
        x, z, Mesh.ints(corners, 0), null, Mesh.ints(corners, 1), null,
        Mesh.ints(corners, 2), null, Mesh.ints(corners, 3), repeats, 0, 0, 0, false);
  }
}
