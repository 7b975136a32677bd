/*
 * Checks how sprites draw by working out each pixel a second, slower way. A subject pairs a random
 * sprite with a copy of its texels and border: a test maps target pixels to texel indices,
 * expectdraw blends those through plainrules into the scene's expected pixels, and the scene
 * compares them with what the library drew. A fixedsprite instead draws known texels on a black
 * stage, where pixels that differ from onblack are counted. Border and modes have to be set before
 * the expectation is worked out, and a target owned by a sprite or a local is replaced before its
 * owner goes.
 */
#include "sprite/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sprite/textureview.h"
#include "support/scene2d.h"

namespace tempera {
namespace {

// The number of random scenes that each test run through checksprites goes through.
constexpr uint32_t scenes = 2000;
// The masked draw calls take no modes, so the model has to be given these to predict them.
constexpr drawmodes maskedmodes{PBM_NONE, 0, BM_TRANSPARENT};

// The arithmetic of one pixel, byte by byte.
struct plainrules {
  // `whole` is what the two weights of a tint add up to, 255 or 256 depending on the path. Each
  // product is cut to a whole number on its own: byte 200 and colour 100 at a = 128 give 100 + 50
  // = 150 with 256, but 100 + 49 = 149 with 255.
  uint32_t preblended(uint32_t s, int whole) const {
    const int a = int(modes.colour >> 24);
    // A colour byte of 255 is not neutral here: 255 * 255 >> 8 is 254. That is why
    // generictransparent treats white apart.
    const auto modulate = [](int byte, int colour) { return byte * colour >> 8; };
    const auto tint = [&](int byte, int colour) {
      return byte * a / 256 + colour * (whole - a) / 256;
    };
    if (modes.preblend == PBM_MODULATE) return perbyte(modulate, s, modes.colour);
    return modes.preblend == PBM_TINT ? perbyte(tint, s, modes.colour) : s;
  }

  // The order of the tests is part of the rules: replace comes before the transparency test, so a
  // transparent texel is written by a replace and skipped by the other two blends.
  uint32_t mmx(uint32_t s, bool transparent, uint32_t d) const {
    const uint32_t p = preblended(s, modes.blend == BM_ADDITIVE ? 256 : 255);
    if (modes.blend == BM_REPLACE) return p;
    if (bits != 32 && transparent) return d;
    if (modes.blend == BM_ADDITIVE) return addbytes(p, d);
    const bool modulate = modes.preblend == PBM_MODULATE;
    if (bits != 32 && !modulate) return p;
    // With 8 or 24 bits the weight is the alpha of the mode's colour. With 32 it is the texel's
    // own, already scaled by the colour's alpha if the preblend was modulate; a tint leaves the
    // weight to the stored alpha. The weights add up to 256, so even w = 255 leaves the pixel a
    // weight of 1.
    const int w = int((bits != 32 ? modes.colour : (modulate ? p : s)) >> 24);
    return mixbytes(p, w, d, 256 - w);
  }

  // The counterpart of mmx for grabbed sprites. It differs in details that a change must keep: the
  // top byte is mostly cleared, a tint's weights depend on depth and on affine, and a texel of 0
  // is skipped under fewer conditions.
  uint32_t generic(uint32_t s, uint32_t d) const {
    const bool none = modes.preblend == PBM_NONE;
    const uint32_t p = preblended(s, bits == 32 && !affine ? 256 : 255);
    // Without a preblend a replace copies the texel with its top byte; with one, the top byte
    // becomes 0.
    if (modes.blend == BM_REPLACE) return none ? s : withalpha(p, 0);
    // A 32-bit texel of 0 that gets past this line in transparent mode has weight 0, so it still
    // goes through the mix and has its top byte cleared, where a skipped one leaves the pixel as
    // it was.
    if (s == 0 && (bits == 24 || modes.blend == BM_ADDITIVE || (affine && !none))) return d;
    // The top bytes are summed apart from the colours, and the texel's counts only when there is
    // no preblend.
    if (modes.blend == BM_ADDITIVE)
      return withalpha(addbytes(p, d), (d >> 24) + (none ? s >> 24 : 0));
    if (bits == 24 && none) return s;
    return withalpha(generictransparent(s, p, d), 0);
  }

  uint32_t generictransparent(uint32_t s, uint32_t p, uint32_t d) const {
    const int a = int(modes.colour >> 24);
    const bool modulate = modes.preblend == PBM_MODULATE;
    const bool white = modulate && withalpha(modes.colour, 0) == 0xFFFFFF;
    if (bits == 32) {
      // A factor of 256 leaves the stored alpha as it is: 200 * 256 >> 8 is 200, while a colour
      // alpha of 128 makes it 100.
      const int w = int(s >> 24) * (modulate ? a : 256) >> 8;
      // White takes the stored texel rather than the modulated one, which would be a step darker
      // in its brightest bytes.
      return mixbytes(white ? s : p, w, d, 256 - w);
    }
    // The weights add up to 255 here, not to 256 as for 32-bit texels, so a = 255 gives the old
    // pixel no weight at all.
    if (white) return mixbytes(s, a, d, 255 - a);
    return !modulate || a == 255 ? p : mixbytes(p, a, d, 255 - a);
  }

  int bits;
  // Chooses between the two sets of rules: generic for a sprite read from a target, mmx for the
  // others.
  bool grabbed;
  // Read by generic alone, where it changes the tint's weights and which zero texels are skipped.
  bool affine;
  drawmodes modes;
};

// A random sprite of any class, which is sometimes the target too, and its plain model.
struct subject {
  // About one sprite in twenty is wider than 520 pixels, and is then at most 3 high so that the
  // scene stays cheap. A `size` above 0 fixes both sides. The depth is drawn first, since it
  // decides which of the three optionals gets filled.
  explicit subject(scene2d& in, bool affine = false, int size = 0)
      : scene(in),
        width(size > 0          ? size
              : scene.onein(20) ? scene.between(520, 600)
                                : scene.between(1, 40)),
        height(size > 0 ? size : scene.between(1, width > 40 ? 3 : 12)),
        rules{std::array{8, 24, 32}[scene.between(0, 2)],
              scene.onein(2),
              affine,
              {scene.between(0, 2), scene.colour(), scene.between(0, 2)}} {
    if (rules.bits == 8) makeindexed();
    if (rules.bits == 24) makewords(keyed);
    if (rules.bits == 32) makewords(alpha);
    if (scene.onein(2)) return;
    setborder(
        {scene.between(-1, 4), scene.between(-1, 4), scene.between(0, 4), scene.between(0, 4)});
  }

  void makeindexed() {
    // An indexed sprite is built from indices and a palette here, not from a target, so it follows
    // the mmx rules whatever was drawn for `grabbed`.
    rules.grabbed = false;
    palette = scene.many<uint32_t>(scene.between(0, 256), [&] { return scene.colour(); });
    // A third of the indices are forced to 0, the transparent one, which would otherwise turn up
    // once in 256.
    texels = scene.many<uint32_t>(width * height,
                                  [&] { return scene.onein(3) ? 0 : scene.word() >> 24; });
    const std::vector<uint8_t> indices(texels.begin(), texels.end());
    base = &indexed.emplace(scene.context, scene.pool, palette,
                            arrayrows<uint8_t>{indices, 0, width}, width, height);
    // The sprite was given a palette of 0 to 256 colours. The model's copy is filled up with zeros
    // afterwards, so an index past the given colours is expected to show colour 0, and looking it
    // up stays within the vector.
    palette.resize(256);
  }

  template <class Sprite>
  void makewords(std::optional<Sprite>& made) {
    texels = scene.many<uint32_t>(width * height, [&] { return scene.colour(); });
    if (rules.grabbed) {
      // The source is a local over the model's own texels. It stays bound after this block ends,
      // so the bind at the end of the method has to come before anything else uses the target.
      rendertarget source(texels.data(), width, height);
      scene.context.settarget(&source);
      made.emplace(scene.context, scene.pool, rectangle{0, 0, width, height});
    } else {
      made.emplace(scene.context, scene.pool, width, height);
      made->writepixels({0, 0, width, height}, {texels, 0, width});
    }
    base = &*made;
    // One word sprite in four becomes its own target. The expectation still holds the texels as
    // they were, because `texels` is a separate copy that no draw touches.
    intoitself = scene.onein(4);
    scene.bind(intoitself ? made->pixels() : scene.image);
  }

  // Sets the model and the sprite together. Calling setborder on the sprite alone would leave
  // fullwidth, fullheight and the expected positions on the old border.
  void setborder(const cliprect& edges) {
    border = edges;
    base->setborder(edges.left, edges.top, edges.right, edges.bottom);
  }

  spriteview view() const {
    return indexed ? indexed->view() : (keyed ? keyed->view() : alpha->view());
  }
  int fullwidth() const { return border.left + width + border.right; }
  int fullheight() const { return border.top + height + border.bottom; }
  // Gives -1 for any position off the stored pixels, so callers may pass border positions and
  // samples far outside without testing them first.
  int indexat(int u, int v) const {
    return u < 0 || u >= width || v < 0 || v >= height ? -1 : v * width + u;
  }

  // A sprite drawn into itself just right of where it is reads each pixel before it is written.
  rectangle anyarea() const {
    // Taking the border off puts the stored pixels at column 1 or 2 and row 0: with a left border
    // of 3 and an offset of 1, x is -2 and stored column 0 lands on -2 + 3 = 1.
    if (intoitself && scene.onein(2)) {
      return {scene.between(1, 2) - border.left, -border.top, fullwidth(), fullheight()};
    }
    // Sizes start at -1, so empty and negative rectangles come up as well.
    return {scene.between(-12, 12), scene.between(-8, 8), scene.between(-1, scene.width * 2),
            scene.between(-1, 40)};
  }

  // `texelof(x, y)` is the index of the texel that a pixel takes, or -1.
  template <class Texel>
  void expectdraw(Texel texelof) {
    // The clip is tested first, so `texelof` is not asked about pixels that cannot change.
    const auto index = [&](int x, int y) { return scene.inclip(x, y) ? texelof(x, y) : -1; };
    for (int y = 0; y < scene.height; ++y) {
      for (int x = 0; x < scene.width; ++x) {
        // Blends over the expected pixel in place. Calls therefore stack: a test of overlapping
        // tiles has to make them in the order in which the library draws.
        if (index(x, y) >= 0) scene.expect(x, y) = blended(index(x, y), scene.expect(x, y));
      }
    }
  }

  uint32_t blended(int index, uint32_t d) const {
    const uint32_t stored = texels.at(index);
    if (rules.grabbed) return rules.generic(stored, d);
    // For an indexed sprite it is index 0 that is transparent, whatever colour the palette holds
    // there; for a 24-bit one it is the texel 0.
    return rules.mmx(rules.bits == 8 ? palette[stored] : stored, stored == 0, d);
  }

  scene2d& scene;
  int width;
  int height;
  plainrules rules;
  cliprect border;
  bool intoitself = false;
  std::vector<uint32_t> texels;
  std::vector<uint32_t> palette;
  std::optional<sprite_8> indexed;
  std::optional<sprite_24> keyed;
  std::optional<sprite_32> alpha;
  // Points into one of the optionals above, so a copy of a subject would still refer to the first
  // one's sprite.
  sprite* base = nullptr;
};

// The sprite must outlive the comparison, since it may be the target.
template <class Draw>
void checksprites(bool affine, Draw draw) {
  checkscenes(scenes, [&](scene2d& scene) {
    subject s(scene, affine);
    draw(scene, s);
    scene.compare();
    // Binds the scene's own image again while `s` is alive, as the sprite that may be the target
    // is destroyed at the end of this scope.
    scene.bind(scene.image);
  });
}

// A sprite of a given kind whose texels are opaque, never 0, and distinct but for the indexed
// kind's, drawn in replace mode or through a mask that covers a whole target.
struct fixedsprite {
  enum kind { indexed, keyed, alpha, grabbed };
  static constexpr kind kinds[]{indexed, keyed, alpha, grabbed};

  // The cover has one span a row, from 0 to the stage's width, so the sprite is to be drawn on a
  // stage of the size it was made with. `affine` is fixed at true, which has no effect: neither of
  // the two modes used here has a preblend.
  fixedsprite(stage& s, kind made, int width, int height, bool masked)
      : rules{made == indexed ? 8 : (made == keyed ? 24 : 32), made == grabbed, true,
              masked ? maskedmodes : drawmodes{PBM_NONE, 0, BM_REPLACE}},
        masked(masked),
        cover(s.pool, std::vector<int32_t>(s.target.height()),
              std::vector<int32_t>(s.target.height(), s.target.width())) {
    // The factor is odd, so the low 24 bits repeat only after 2^24 texels. The first texel is
    // 0xFF000841.
    for (int i = 0; i < width * height; ++i) texels.push_back(0xFF000000 | uint32_t(i + 1) * 2113);
    if (made == indexed) {
      // Brings the texel into 1 to 255: it has to fit a byte, and index 0 would be transparent.
      // With more than 255 texels some indices have to repeat.
      for (uint32_t& texel : texels) texel = texel % 255 + 1;
      for (int i = 0; i < 256; ++i) palette.push_back(0xFF000000 | uint32_t(i) * 0x10307);
      const std::vector<uint8_t> indices(texels.begin(), texels.end());
      eight.emplace(s.context, s.pool, palette, arrayrows<uint8_t>{indices, 0, width}, width,
                    height);
    } else if (made == keyed) {
      words24.emplace(s.context, s.pool, width, height);
      words24->writepixels({0, 0, width, height}, {texels, 0, width});
    } else if (made == alpha) {
      words32.emplace(s.context, s.pool, width, height);
      words32->writepixels({0, 0, width, height}, {texels, 0, width});
    } else {
      rendertarget source(texels.data(), width, height);
      s.context.settarget(&source);
      words32.emplace(s.context, s.pool, rectangle{0, 0, width, height});
      // Puts the stage's target back before `source` goes out of scope. The draws that follow
      // would otherwise go to the source.
      s.context.settarget(&s.target);
    }
  }

  spriteview view() const {
    return eight ? eight->view() : (words24 ? words24->view() : words32->view());
  }

  // Keeps no record of the border, unlike subject: tests that use one take it off the positions
  // themselves before they name a stored pixel.
  void setborder(const cliprect& edges) {
    sprite& base = eight ? static_cast<sprite&>(*eight)
                         : (words24 ? static_cast<sprite&>(*words24) : *words32);
    base.setborder(edges.left, edges.top, edges.right, edges.bottom);
  }

  void transformdraw(const parallelogram& corners) const {
    masked ? view().transformdrawmasked(corners, {cover, 0, 0})
           : view().transformdraw(corners, rules.modes);
  }

  // What the texel of `index` makes of a black pixel.
  uint32_t onblack(int index) const {
    const uint32_t stored = texels.at(index);
    if (rules.grabbed) return rules.generic(stored, 0);
    return rules.mmx(rules.bits == 8 ? palette[stored] : stored, false, 0);
  }

  plainrules rules;
  bool masked;
  spanmask cover;
  std::vector<uint32_t> texels;
  std::vector<uint32_t> palette;
  std::optional<sprite_8> eight;
  std::optional<sprite_24> words24;
  std::optional<sprite_32> words32;
};

// The pixels of a stage that differ from what the stored pixel (u, v) that `texelof(x, y)` names
// makes of black, or from black where it names none.
template <class Texelof>
int differing(stage& s, const fixedsprite& f, int width, int height, Texelof texelof) {
  int count = 0;
  for (int y = 0; y < s.target.height(); ++y) {
    for (int x = 0; x < s.target.width(); ++x) {
      const auto [u, v] = texelof(x, y);
      // Positions in the border or outside the drawn area fail this test and are expected to be
      // black. This counts only if the stage was black before the draw and no pixel was drawn
      // twice.
      const bool stored = u >= 0 && u < width && v >= 0 && v < height;
      count += s.at(x, y) != (stored ? f.onblack(v * width + u) : 0);
    }
  }
  return count;
}

// A 10 x 6 sprite of each kind given each border, on a black 80 x 40 stage, at each width.
template <class Body>
void eachtrimmedsprite(std::span<const cliprect> borders, Body body) {
  for (const cliprect& border : borders) {
    for (const fixedsprite::kind kind : fixedsprite::kinds) {
      ateachwidth([&] {
        stage s(80, 40);
        fixedsprite f(s, kind, 10, 6, false);
        f.setborder(border);
        // The last two arguments are the full size: a border of {-2, -1, 0, 0} makes the 10 x 6
        // sprite 8 x 5.
        body(s, f, border, kind, border.left + 10 + border.right, border.top + 6 + border.bottom);
      });
    }
  }
}

TEST(Sprite, PlainAndMaskedDrawsMatchThePlainCalculation) {
  checksprites(false, [](scene2d& scene, subject& s) {
    const rectangle at = s.anyarea();
    const bool masked = scene.onein(4);
    // Has to come before expectdraw, which blends by the modes in `rules`.
    if (masked) s.rules.modes = maskedmodes;
    s.expectdraw([&](int x, int y) {
      if (masked && !scene.inmask(x, y, s.rules.bits != 8)) return -1;
      return s.indexat(x - at.x - s.border.left, y - at.y - s.border.top);
    });
    masked ? s.view().drawmasked(at.x, at.y, scene.mask) : s.view().draw(at.x, at.y, s.rules.modes);
  });
}

TEST(Sprite, TiledDrawsMatchThePlainCalculation) {
  checksprites(false, [](scene2d& scene, subject& s) {
    rectangle at = s.anyarea();
    at.width = std::min(at.width, 70);
    // Both loops need a positive full size to move on. A sprite 1 wide with a left border of -1
    // and none on the right has a full width of 0; nothing is then expected to be drawn.
    for (int top = at.y; s.fullheight() > 0 && top < at.y + at.height; top += s.fullheight()) {
      for (int left = at.x; s.fullwidth() > 0 && left < at.x + at.width; left += s.fullwidth()) {
        // A row of tiles below the target cannot change it, and each tile costs a pass over all
        // its pixels.
        if (top > scene.height) continue;
        s.expectdraw([&](int x, int y) {
          if (x >= at.x + at.width || y >= at.y + at.height) return -1;
          // Keeps the tile to its own cell. With a left border of -1 stored column 0 would fall at
          // left - 1, inside the tile before, and is expected not to show.
          if (x < left || x >= left + s.fullwidth() || y < top || y >= top + s.fullheight())
            return -1;
          return s.indexat(x - left - s.border.left, y - top - s.border.top);
        });
      }
    }
    s.view().drawtiled(at, s.rules.modes);
  });
}

// Tiles a pixel apart, each 33 wide and high, would lie up to 1089 deep: each keeps to its own
// pixel, drawn in order, into itself too.
TEST(Sprite, TilesOfATrimmedSpriteKeepToTheirCellsInOrder) {
  checkscenes(24, [](scene2d& scene) {
    subject s(scene, false, 33);
    const int left = -scene.between(0, 32);
    const int top = -scene.between(0, 32);
    // Leaves a full size of 1 x 1 whatever was drawn: with left = -10 the right border is -22, and
    // 33 - 10 - 22 = 1. The one column that shows is stored column 10.
    s.setborder({left, top, -32 - left, -32 - top});
    const rectangle at{scene.between(-8, 8), scene.between(-8, 8), 40, 40};
    for (int j = 0; j < at.height; ++j) {
      for (int i = 0; i < at.width; ++i) {
        s.expectdraw([&](int x, int y) {
          if (x != at.x + i || y != at.y + j) return -1;
          return s.indexat(x - at.x - i - left, y - at.y - j - top);
        });
      }
    }
    s.view().drawtiled(at, s.rules.modes);
    scene.compare();
    // As in checksprites, the scene's image is bound again before the sprite goes.
    scene.bind(scene.image);
  });
}

// Each tile shows the trimmed sprite in its own cell of the full size, and nothing outside the
// rectangle is written, wherever the borders are negative.
TEST(Sprite, TiledDrawsOfATrimmedSpriteKeepToTheirCells) {
  const cliprect borders[]{{-2, -1, 0, 0}, {-3, -2, -1, -1}, {-1, 0, 2, 1},
                           {0, 0, -4, -2}, {2, 1, 1, 0},     {-2, 3, -5, -3}};
  eachtrimmedsprite(borders, [](stage& s, const fixedsprite& f, const cliprect& border, int kind,
                                int fullwidth, int fullheight) {
    // The second rectangle starts above and to the left of the target, so its first tiles are cut
    // by the edge while the pattern still counts from the rectangle's corner.
    for (const rectangle area : {rectangle{20, 10, 28, 15}, rectangle{-3, -2, 28, 15}}) {
      // The two draws share a stage, and the count takes undrawn pixels to be black.
      std::ranges::fill(s.pixels, 0);
      f.view().drawtiled(area, f.rules.modes);
      EXPECT_EQ(differing(s, f, 10, 6,
                          [&](int x, int y) {
                            const int i = x - area.x;
                            const int j = y - area.y;
                            if (i < 0 || i >= area.width || j < 0 || j >= area.height)
                              return std::pair(-1, -1);
                            // For a border of {-2, -1, 0, 0} the cell is 8 wide, so column 9 of
                            // the rectangle gives 9 % 8 + 2 = 3, the fourth stored column. A
                            // positive left border of 2 gives -2 and -1 for the first two columns,
                            // which name no texel.
                            return std::pair(i % fullwidth - border.left,
                                             j % fullheight - border.top);
                          }),
                0)
          << "border " << border.left << " " << border.top << " " << border.right << " "
          << border.bottom << " at " << area.x << ", kind " << kind;
    }
  });
}

// Tiles a pixel apart over the whole of a large target, each pixel under as many tiles as a draw
// may have and beyond 2^32 pixel writes in all.
TEST(Sprite, ATiledDrawOfLargeTargetsIsDrawnUpToItsDeepestLayers) {
  // The writes are width x height x side squared: 2100 x 2100 x 1024 is about 4.5 thousand
  // million, just above 2^32, and the other two cases pass it as well.
  const struct {
    int width, height, side;
  } cases[]{{2100, 2100, 32}, {3840, 2160, 23}, {7680, 4320, 12}};
  for (const auto& [width, height, side] : cases) {
    ateachwidth([&] {
      stage s(width, height);
      sprite_32 flat(s.context, s.pool, side, side);
      flat.writepixels({0, 0, side, side},
                       {std::vector<uint32_t>(size_t(side) * side, 0xFF00FF00), 0, side});
      // Leaves one stored pixel as the cell for odd sides too, as the division rounds towards 0:
      // side 23 gets -11 on each side and 23 - 22 = 1, side 32 gets -16 and -15.
      flat.setborder(-side / 2, -side / 2, side / 2 + 1 - side, side / 2 + 1 - side);
      flat.view().drawtiled({0, 0, width, height}, {PBM_NONE, 0, BM_REPLACE});
      EXPECT_EQ(std::ranges::count(s.pixels, 0xFF00FF00), int64_t(width) * height)
          << width << " x " << height << ", " << side * side << " layers";
    });
  }
}

TEST(Sprite, ATiledDrawOfOnePixelCellsWritesEachPixelOnce) {
  // 512 x 512 tiles a pixel apart, which uncut would write 131328^2 pixels.
  stage s(512, 512);
  // The tile at column i reaches back over columns 0 to i, i + 1 of them, and the sum over 512
  // tiles is 512 * 513 / 2 = 131328 for each axis.
  sprite_32 many(s.context, s.pool, 512, 512);
  std::vector<uint32_t> texels(512 * 512, 0xFF00FF00);
  // Only this texel lies within the one-pixel cell that the border below leaves. A green pixel in
  // the result would come from a part that should have been cropped.
  texels.back() = 0xFFFF0000;
  many.writepixels({0, 0, 512, 512}, {texels, 0, 512});
  many.setborder(-511, -511, 0, 0);
  many.view().drawtiled({0, 0, 512, 512}, {PBM_NONE, 0, BM_REPLACE});
  EXPECT_EQ(s.pixels, std::vector<uint32_t>(512 * 512, 0xFFFF0000));
}

// The stored column, or row, under a pixel of a scaled draw; -1 for none.
int scaledsample(int pixel, int pixels, int before, int /*size*/, int full) {
  if (pixels < 1 || full < 1 || pixel < 0 || pixel >= pixels) return -1;
  // The product is taken in 64 bits so that it cannot overflow. The pixel is not negative, so the
  // division rounds down. With 11 pixels for a full width of 8 and 2 before, pixel 2 gives 16 / 11
  // - 2 = -1, a border column, and pixel 3 gives 24 / 11 - 2 = 0. Results may also lie past the
  // stored pixels; indexat sorts those out.
  return int(int64_t(pixel) * full / pixels - before);
}

TEST(Sprite, ScaledDrawsMatchThePlainCalculation) {
  checksprites(false, [](scene2d& /*scene*/, subject& s) {
    const rectangle at = s.anyarea();
    s.expectdraw([&](int x, int y) {
      return s.indexat(scaledsample(x - at.x, at.width, s.border.left, s.width, s.fullwidth()),
                       scaledsample(y - at.y, at.height, s.border.top, s.height, s.fullheight()));
    });
    s.view().drawscaled(at, s.rules.modes);
  });
}

// A negative border before the stored pixels crops them, as one after them does, at any scale.
TEST(Sprite, AScaledDrawCropsANegativeBorderOnEverySide) {
  const cliprect borders[]{{-2, 0, 0, 0},    {0, -3, 0, 0}, {-2, -1, 1, 2},
                           {-1, -2, -3, -1}, {2, 1, -1, 0}, {0, 0, 0, 0}};
  eachtrimmedsprite(borders, [](stage& s, const fixedsprite& f, const cliprect& border, int kind,
                                int fullwidth, int fullheight) {
    for (const auto& [times, parts] : {std::pair(1, 1), {2, 1}, {1, 2}, {3, 2}}) {
      std::ranges::fill(s.pixels, 0);
      // The size is rounded down: a full size of 9 x 7 at one half is drawn 4 x 3, so the samples
      // are not evenly spaced.
      const rectangle area{20, 5, fullwidth * times / parts, fullheight * times / parts};
      f.view().drawscaled(area, f.rules.modes);
      EXPECT_EQ(differing(s, f, 10, 6,
                          [&](int x, int y) {
                            return std::pair(
                                scaledsample(x - area.x, area.width, border.left, 10, fullwidth),
                                scaledsample(y - area.y, area.height, border.top, 6, fullheight));
                          }),
                0)
          << "border " << border.left << " " << border.top << " " << border.right << " "
          << border.bottom << ", scale " << times << "/" << parts << ", kind " << kind;
    }
  });
}

// Pixel p of a scaled draw samples stored column p x full width / width - left border, rounded down
// exactly: at a whole scale each stored pixel covers as many pixels, and with a left or top border
// alone nothing lands past the rectangle, drawn here into cells side by side.
TEST(Sprite, ScaledDrawsSampleExactlyAndKeepToTheirRectangle) {
  struct scaledcase {
    int width, height;
    cliprect border;
    int areawidth, areaheight, cells;
  };
  std::vector<scaledcase> cases{{5, 1, {}, 15, 1, 1},
                                {5, 1, {}, 25, 1, 1},
                                {5, 5, {}, 15, 15, 1},
                                {6, 6, {2, 0, 0, 0}, 11, 6, 5},
                                {6, 6, {0, 2, 0, 0}, 6, 11, 5},
                                {7, 3, {1, 1, 0, 0}, 21, 9, 3},
                                {5, 4, {-1, 1, -1, 0}, 9, 15, 2},
                                {128, 2, {}, 330, 2, 1}};
  // A full width of 8 drawn onto every width from 9 to 64, that is from just over its own size to
  // eight times as wide.
  for (int width = 9; width <= 64; ++width) cases.push_back({6, 6, {2, 0, 0, 0}, width, 6, 2});
  for (const auto& [width, height, border, areawidth, areaheight, cells] : cases) {
    for (const fixedsprite::kind kind : fixedsprite::kinds) {
      ateachwidth([&] {
        stage s(340, 40);
        fixedsprite f(s, kind, width, height, false);
        f.setborder(border);
        const int fullwidth = border.left + width + border.right;
        const int fullheight = border.top + height + border.bottom;
        for (int cell = 0; cell < cells; ++cell) {
          f.view().drawscaled({1 + cell * areawidth, 1, areawidth, areaheight}, f.rules.modes);
        }
        const int count = differing(s, f, width, height, [&](int x, int y) {
          const int i = x - 1;
          const int j = y - 1;
          // The margin around the cells has to stay black, which shows up a draw that writes
          // outside its rectangle.
          if (i < 0 || i >= cells * areawidth || j < 0 || j >= areaheight) return std::pair(-1, -1);
          // For a full width of 8 drawn 11 wide with a left border of 2, the last pixel of a cell
          // gives 10 * 8 / 11 - 2 = 5, the last of the 6 stored columns.
          return std::pair(i % areawidth * fullwidth / areawidth - border.left,
                           j * fullheight / areaheight - border.top);
        });
        EXPECT_EQ(count, 0) << width << " x " << height << " border " << border.left << " "
                            << border.top << " " << border.right << " " << border.bottom << " onto "
                            << areawidth << " x " << areaheight << ", kind " << kind;
      });
    }
  }
}

TEST(Sprite, ATextureDrawsLikeASpriteOfItsTexels) {
  // The last row has its texels but not the rest of its pitch, so a read past the last texel
  // leaves the buffer.
  guardedbuffer<uint32_t> slot((texturesize - 1) * texturepitch + texturesize);
  std::ranges::generate(slot, [random = dice(1)]() mutable { return random.colour(); });
  checkscenes(200, [&](scene2d& scene) {
    const plainrules rules{
        32, scene.onein(2), false, {scene.between(0, 2), scene.colour(), scene.between(0, 2)}};
    const rectangle at{scene.between(-9, 9), scene.between(-9, 9), scene.between(1, 200),
                       scene.between(1, 30)};
    for (int i = 0; i < scene.width * scene.height; ++i) {
      // The side is written out as 128 here and has to agree with texturesize for the expectation
      // to hold.
      const int u = scaledsample(i % scene.width - at.x, at.width, 0, 128, 128);
      const int v = scaledsample(i / scene.width - at.y, at.height, 0, 128, 128);
      if (u < 0 || v < 0 || !scene.inclip(i % scene.width, i / scene.width)) continue;
      uint32_t& d = scene.expected[i];
      // A texture has no transparent texel under the mmx rules: the depth is 32, and `transparent`
      // is passed as false.
      d = rules.grabbed ? rules.generic(slot[v * texturepitch + u], d)
                        : rules.mmx(slot[v * texturepitch + u], false, d);
    }
    drawtexture(scene.context, slot.data(), rules.grabbed ? arithmetic::generic : arithmetic::mmx,
                at, rules.modes);
  });
}

// Tests every pixel of the bounding box, where the library works out each row's limits.
struct plainmap {
  // Sets up the map from a pixel to a texel, in steps of 1/4096 of a texel for each pixel across
  // and down.
  plainmap(const subject& s, const parallelogram& corners) {
    const auto [p0, p1, p2] = corners;
    const axis x(s, {p0.x, p1.x, p2.x});
    const axis y(s, {p0.y, p1.y, p2.y});
    const float det = y.d2 * x.d1 - x.d2 * y.d1;
    const float ndet = x.d2 * y.d1 - y.d2 * x.d1;
    const auto w = float(s.width);
    const auto h = float(s.height);
    // Written as a negated comparison so that a determinant that is not a number ends here too.
    // The bounds then stay empty, and texelof gives -1 everywhere.
    if (!(std::fabs(det) > 2)) return;
    settled = true;
    dudx = step(w, y.d2, det);
    dvdx = step(h, y.d1, ndet);
    dudy = step(w, x.d2, ndet);
    dvdy = step(h, x.d1, det);
    // Starts at the middle of the sprite, width / 2 in 4096ths, and goes back to the centre of the
    // first pixel; `sample` counts sixteenths of a pixel, hence the shift by 4. At one to one with
    // a width of 20 from x = 50, sample is 808 - 960 = -152, and u is 40960 - 38912 = 2048, the
    // centre of texel 0.
    u = s.width * 2048 + (int(y.sample * dudy) >> 4) + (int(x.sample * dudx) >> 4);
    v = s.height * 2048 + (int(y.sample * dvdy) >> 4) + (int(x.sample * dvdx) >> 4);
    bounds = {x.first, y.first, x.count, y.count};
  }

  // size x edge x 4096 / det where that is a whole number that fits, else the product through the
  // reciprocal. Each product here is exact in a long double of 64 bits.
  static int step(float size, float edge, float det) {
    // `whole` may take 31 bits and `det` 24. Their product of up to 55 bits would be rounded in a
    // double of 53, and the test for an exact quotient would then mean nothing.
    static_assert(std::numeric_limits<long double>::digits >= 64);
    const long double numerator = (long double)size * edge * 4096;
    const long double whole = std::rint(numerator / det);
    if (std::fabs(whole) < 0x1p31L && whole * det == numerator) return int(whole);
    return int(size * (1 / det) * edge * 4096);
  }

  struct axis {
    axis(const subject& s, std::array<float, 3> p) {
      // The corners are those of the sprite with its border, so they are moved to the stored
      // pixels first. With 10 columns, a left border of 2 and corners 24 apart, a column takes 24
      // / 12 = 2 pixels, and the left corner moves in by 4.
      if (s.fullwidth() != s.width || s.fullheight() != s.height) {
        const float cs = (p[1] - p[0]) / float(s.fullwidth());
        const float rs = (p[2] - p[0]) / float(s.fullheight());
        p = {p[0] + float(s.border.left) * cs + float(s.border.top) * rs,
             p[1] - float(s.border.right) * cs + float(s.border.top) * rs,
             p[2] + float(s.border.left) * cs - float(s.border.bottom) * rs};
      }
      // A full size of 0 divides by zero above and ends here. The edges stay 0, which makes the
      // determinant 0 and leaves the map unsettled.
      if (!std::isfinite(p[0] + p[1] + p[2])) return;
      // The fourth corner follows from the other three, and is needed for the bounding box and the
      // centre.
      const float p3 = p[1] - p[0] + p[2];
      const float least = std::min({p[0], p[1], p[2], p3});
      const float most = std::max({p[0], p[1], p[2], p3});
      first = int(std::floor(least));
      count = -int(least - most);
      sample = int((least * 16 + 8) - ((p3 + p[0]) + p[1] + p[2]) * 0.25F * 16);
      d1 = p[1] - p[0];
      d2 = p[2] - p[0];
    }

    int first = 0, count = 0;
    int64_t sample = 0;
    float d1 = 0, d2 = 0;
  };

  int texelof(const subject& s, int x, int y) const {
    const int64_t i = x - bounds.x;
    const int64_t j = y - bounds.y;
    if (i < 0 || i >= bounds.width || j < 0 || j >= bounds.height) return -1;
    // The shift rounds down for negative values also, so a position just before the sprite gives
    // -1 and not texel 0.
    return s.indexat(int((u + i * dudx + j * dudy) >> 12), int((v + i * dvdx + j * dvdy) >> 12));
  }

  bool settled = false;  // not so for corners that are nearly on one line
  rectangle bounds{};
  int dudx = 0, dvdx = 0, dudy = 0, dvdy = 0, u = 0, v = 0;
};

// Edges often run along an axis, and now and then one is too long to leave a step.
parallelogram anycorners(scene2d& scene) {
  const auto length = [&](int most) {
    return scene.onein(3) ? 0 : float(scene.between(-most * 7, most * 7)) / 7;
  };
  // Across 400,000 pixels a sprite 40 wide moves 40 * 4096 / 400000 = 0.4 units a pixel, which is
  // cut to a step of 0.
  const bool endless = scene.onein(8);
  const corner across{endless ? 4e5F : length(scene.width + 20), length(30)};
  const corner down{length(endless ? 3000 : 30), length(40)};
  // Places the centre of the corners within 9 pixels of the middle of the target on each axis,
  // however long the edges are.
  const corner start{float(scene.width) / 2 + length(9) - (across.x + down.x) / 2,
                     float(scene.height) / 2 + length(9) - (across.y + down.y) / 2};
  return {start, {start.x + across.x, start.y + across.y}, {start.x + down.x, start.y + down.y}};
}

TEST(Sprite, AffineDrawsMatchThePlainCalculation) {
  checksprites(true, [](scene2d& scene, subject& s) {
    const parallelogram corners = anycorners(scene);
    const plainmap map(s, corners);
    const bool masked = scene.onein(4);
    if (masked) s.rules.modes = maskedmodes;
    s.expectdraw(
        [&](int x, int y) { return masked && !scene.inmask(x, y) ? -1 : map.texelof(s, x, y); });
    masked ? s.view().transformdrawmasked(corners, scene.mask)
           : s.view().transformdraw(corners, s.rules.modes);
    // An unsettled map names no texel, so it cannot serve as an exact expectation for whatever the
    // library draws.
    if (!map.settled) scene.acceptclip();
  });
}

// The same sheared sprite upright, then mirrored or given a quarter turn: each pixel of the second
// draw shows what the pixel at `from(x, y)` of the first does.
TEST(Sprite, AMirroredOrTurnedAffineDrawKeepsItsShear) {
  const struct {
    parallelogram upright;
    parallelogram moved;
    // Goes from whole pixels to whole pixels. Mirroring a 200 wide stage takes corner 20 to 180
    // but pixel x to 199 - x, since a pixel's centre lies half a pixel further on.
    std::pair<int, int> (*from)(int x, int y);
  } cases[]{
      {{{20, 20}, {60, 20}, {40, 60}},
       {{180, 20}, {140, 20}, {160, 60}},
       [](int x, int y) { return std::pair(199 - x, y); }},
      {{{20, 30}, {60, 15}, {20, 70}},
       {{70, 20}, {85, 60}, {30, 20}},
       [](int x, int y) { return std::pair(y, 99 - x); }},
  };
  for (const auto& [upright, moved, from] : cases) {
    for (const fixedsprite::kind kind : fixedsprite::kinds) {
      for (const bool masked : {false, true}) {
        ateachwidth([&] {
          stage first(200, 100);
          stage second(200, 100);
          fixedsprite(first, kind, 40, 40, masked).transformdraw(upright);
          fixedsprite(second, kind, 40, 40, masked).transformdraw(moved);
          int differing = 0;
          for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
              const auto [ux, uy] = from(x, y);
              // The quarter turn asks for rows below 0 from x = 100 on. Those pixels have no
              // source and have to be black.
              const bool inside = ux >= 0 && ux < 200 && uy >= 0 && uy < 100;
              differing += second.at(x, y) != (inside ? first.at(ux, uy) : 0);
            }
          }
          EXPECT_EQ(differing, 0) << "corners " << moved.topleft.x << ", kind " << kind
                                  << (masked ? ", masked" : "");
        });
      }
    }
  }
}

// Through the reciprocal of the determinant these sizes get a step of 4095, not 4096.
TEST(Sprite, AnAffineDrawAtOneToOneShowsEveryTexelOnce) {
  const std::pair<int, int> sizes[]{{7, 7}, {1, 41}, {5, 11}, {25, 7}};
  for (const auto& [width, height] : sizes) {
    for (const fixedsprite::kind kind : fixedsprite::kinds) {
      for (const bool masked : {false, true}) {
        ateachwidth([&] {
          stage s(60, 60);
          const fixedsprite f(s, kind, width, height, masked);
          const corner at{30, 10};
          f.transformdraw({at, {at.x + float(width), at.y}, {at.x, at.y + float(height)}});
          std::vector<uint32_t> expected(s.pixels.size());
          for (int v = 0; v < height; ++v) {
            for (int u = 0; u < width; ++u)
              expected[(10 + v) * 60 + 30 + u] = f.onblack(v * width + u);
          }
          EXPECT_EQ(s.pixels, expected)
              << width << " x " << height << ", kind " << kind << (masked ? ", masked" : "");
        });
      }
    }
  }
}

// A sprite of distinct texels drawn onto a target of its own.
struct placement {
  int width;
  int height;
  int targetwidth;
  int targetheight;
  parallelogram corners;
};

// Counts, for each kind at both widths, the pixels that do not show the texel whose area holds the
// pixel's centre under the exact inverse of the corners' map. A centre within 1/256 of a texel of
// an edge between two texels, or within 1/64 of a pixel of the sprite's outline, may fall on either
// side of it, and is not counted.
void expectcentresampled(std::span<const placement> cases) {
  for (const auto& [width, height, targetwidth, targetheight, corners] : cases) {
    const auto [p0, p1, p2] = corners;
    const double ux = p1.x - p0.x, uy = p1.y - p0.y, vx = p2.x - p0.x, vy = p2.y - p0.y;
    const double det = ux * vy - uy * vx;
    // The most that u changes from one pixel to the next, along either axis. It turns the
    // tolerance at the outline, given in pixels, into texels.
    const double uperpixel = std::max(std::fabs(vy), std::fabs(vx)) / std::fabs(det) * width;
    const double vperpixel = std::max(std::fabs(uy), std::fabs(ux)) / std::fabs(det) * height;
    for (const fixedsprite::kind kind : fixedsprite::kinds) {
      for (const bool masked : {false, true}) {
        ateachwidth([&] {
          stage s(targetwidth, targetheight);
          const fixedsprite f(s, kind, width, height, masked);
          f.transformdraw(corners);
          int differing = 0;
          for (int y = 0; y < targetheight; ++y) {
            for (int x = 0; x < targetwidth; ++x) {
              const double qx = x + 0.5 - p0.x, qy = y + 0.5 - p0.y;
              // The exact inverse, in doubles. For the 5 x 5 sprite with corners from 50 to 70,
              // pixel 57 gives 7.5 * 20 / 400 * 5 = 1.875, so it has to show column 1.
              const double u = (qx * vy - qy * vx) / det * width;
              const double v = (ux * qy - uy * qx) / det * height;
              const auto nearedge = [](double t, int size, double perpixel) {
                // A position within half a texel of either end, or beyond it, is judged by the
                // outline's tolerance, the rest by that of an inner edge.
                const bool outline = t < 0.5 || t > size - 0.5;
                return std::fabs(t - std::round(t)) < (outline ? perpixel / 64 : 1.0 / 256);
              };
              if (nearedge(u, width, uperpixel) || nearedge(v, height, vperpixel)) continue;
              const bool inside = u >= 0 && u < width && v >= 0 && v < height;
              differing += s.at(x, y) != (inside ? f.onblack(int(v) * width + int(u)) : 0);
            }
          }
          EXPECT_EQ(differing, 0) << width << " x " << height << " at " << p0.x << ", " << p0.y
                                  << " to " << p1.x << ", " << p1.y << ", kind " << kind
                                  << (masked ? ", masked" : "");
        });
      }
    }
  }
}

// The centre of the corners is the middle of the stored pixels, for odd sizes too.
TEST(Sprite, AnAffineDrawCentresItsTexels) {
  // For the bar, plainmap's step along the row is 4096 / 4000 cut to 1. From the middle, 2048, it
  // moves by at most 2000 either way and so stays within the only column.
  const placement cases[]{
      {5, 5, 100, 40, {{50, 10}, {70, 10}, {50, 30}}},   // a square of 4 x 4 a texel
      {4, 4, 100, 40, {{50, 10}, {70, 10}, {50, 30}}},   // even, as before
      {5, 5, 60, 60, {{40, 20}, {40, 40}, {20, 20}}},    // a quarter turn
      {3, 7, 60, 60, {{20, 10}, {41, 17}, {13, 38}}},    // sheared
      {1, 1, 240, 30, {{20, 10}, {220, 10}, {20, 18}}},  // stretched
      {1, 6, 4100, 24, {{50, 5}, {4050, 5}, {50, 17}}},  // a bar 4,000 long
      {7, 1, 60, 60, {{30, 5}, {30, 47}, {24, 5}}},      // turned and stretched
  };
  expectcentresampled(cases);
}

// Stretched so far along its rows that no step is left there, a sprite still steps down its rows.
TEST(Sprite, AnAffineDrawWithNoStepAlongItsRowsShowsEachRowsTexel) {
  // At 6,000 long the step 4096 / 6000 is cut to 0 and at 4,000 it is 1. For the stripes the step
  // down a row is 6 * 4096 / 12 = 2048, half a texel, so each stripe is two rows high.
  const placement cases[]{
      {1, 1, 640, 50, {{-2680, 40}, {3320, 40}, {-2680, 44}}},  // 6,000 long
      {1, 1, 640, 50, {{-1680, 40}, {2320, 40}, {-1680, 44}}},  // 4,000 long: a step of 1
      {1, 6, 5200, 30, {{100, 10}, {5100, 10}, {100, 22}}},     // six stripes
      {1, 6, 5200, 30, {{5100, 10}, {100, 10}, {5100, 22}}},    // mirrored
  };
  expectcentresampled(cases);
}

// A clip only cuts the box: what it leaves shows what the unclipped draw shows there.
TEST(Sprite, AnAffineDrawKeepsItsTexelsUnderAClip) {
  const parallelogram placements[]{
      {{46.5F, 6.5F}, {76.5F, 6.5F}, {46.5F, 36.5F}},
      {{52.3F, 3.7F}, {77.1F, 18.2F}, {37.8F, 28.5F}},
      {{80.25F, 40.6F}, {51.5F, 44.1F}, {84.4F, 9.3F}},
  };
  // The first four clips cut one side each, right, left, top and bottom; the last cuts all four.
  const cliprect clips[]{
      {0, 0, 66, 50}, {60, 0, 100, 50}, {0, 15, 100, 50}, {0, 0, 100, 21}, {55, 10, 70, 30},
  };
  for (const parallelogram& corners : placements) {
    for (const cliprect& clip : clips) {
      for (const fixedsprite::kind kind : fixedsprite::kinds) {
        for (const bool masked : {false, true}) {
          ateachwidth([&] {
            stage whole(100, 50);
            stage cut(100, 50);
            fixedsprite(whole, kind, 12, 12, masked).transformdraw(corners);
            const fixedsprite f(cut, kind, 12, 12, masked);
            // Set after the sprite is made, so that the clip bears on the draw alone and not on
            // the making of a grabbed sprite.
            cut.context.setclip(clip);
            f.transformdraw(corners);
            int differing = 0;
            for (int y = 0; y < 50; ++y) {
              for (int x = 0; x < 100; ++x) {
                const bool inside =
                    x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                differing += cut.at(x, y) != (inside ? whole.at(x, y) : 0);
              }
            }
            EXPECT_EQ(differing, 0) << "corners " << corners.topleft.x << ", clip " << clip.left
                                    << " " << clip.top << " " << clip.right << " " << clip.bottom
                                    << ", kind " << kind << (masked ? ", masked" : "");
          });
        }
      }
    }
  }
}

TEST(Sprite, ExtremeGeometryKeepsToTheClip) {
  checksprites(false, [](scene2d& scene, subject& s) {
    const auto any = [&] { return scene.extreme(); };
    const auto anycorner = [&] {
      // One y in eight takes its bits from the integer unchanged, which can give an infinity, a
      // value that is not a number or a tiny fraction, none of which a conversion from int would
      // give.
      return corner{float(any()), scene.onein(8) ? std::bit_cast<float>(any()) : float(any())};
    };
    if (scene.onein(2)) s.setborder({any(), any(), any(), any()});
    const rectangle at{any(), any(), any(), any()};
    const parallelogram corners{anycorner(), anycorner(), anycorner()};
    const placedmask mask{scene.shape, any(), any()};
    s.view().draw(at.x, at.y, s.rules.modes);
    s.view().drawtiled(at, s.rules.modes);
    s.view().drawscaled(at, s.rules.modes);
    s.view().drawmasked(at.x, at.y, mask);
    s.view().transformdraw(corners, s.rules.modes);
    s.view().transformdrawmasked(corners, mask);
    // No model predicts these draws. What is left to check is that nothing outside the clip
    // changed.
    scene.acceptclip();
  });
}

TEST(Sprite, AGrabReadsTheTargetAsTheClientLeavesIt) {
  stage s(200, 200);
  // Takes the target away during the allocation that the grab itself makes, so a target looked up
  // before that call is no longer the bound one afterwards.
  s.host.onlowmemory = [&] { s.context.settarget(nullptr); };
  const uint32_t before = allocatedbytes;
  EXPECT_THROW(sprite_32(s.context, s.pool, rectangle{0, 0, 200, 200}), IllegalStateException);
  // The constructor throws after memory was asked for, so this checks that the bytes are given
  // back even though no sprite came into being.
  EXPECT_EQ(allocatedbytes, before);
}

}  // namespace
}  // namespace tempera
