/*
 * Sets up one scene of hilly ground, a banded figure, a font and two sprites, then draws it whole
 * or in parts. Tiles take their light as they are built, so the light is set first; the camera
 * decides which tiles are kept, so it is set before them too. The kept list, visible_, places the
 * shadows, gives the ground its drawing order and gives the crowd its places. One figure serves
 * the whole crowd, copied and posed afresh for each member.
 */
#include "world.h"

#include <array>
#include <cmath>

#include "matrix/angles.h"
#include "model/animation.h"
#include "model/copy.h"
#include "model/draw.h"
#include "model/shadow.h"
#include "rendercontext/primitives.h"
#include "support/modelbuilder.h"

namespace tempera::bench {
namespace {

constexpr int tilesize = 128;
constexpr int groundside = 96;  // tiles
constexpr int middle = groundside * tilesize / 2;
constexpr uint32_t skycolour = 0xA0B8D0;

constexpr uint16_t firsttexture = 20;
constexpr int texturecount = 4;

// A figure is a stack of bands, each with a label of its own.
constexpr int bands = 10;
constexpr int facets = 25;

constexpr int glyphcount = 96;
constexpr int iconside = 32;
constexpr int badgeside = 16;

ground hills(screen& on) {
  std::vector<int32_t> heights;
  // One height for each grid vertex, so 97 by 97 values for 96 tiles a side, with x as the outer
  // index.
  for (int x = 0; x <= groundside; ++x) {
    for (int z = 0; z <= groundside; ++z) {
      heights.push_back(int(90 * std::sin(x * 0.3) * std::cos(z * 0.23)));
    }
  }
  return {
      on.context, on.pool, {groundside, groundside, heights, heights, tilesize, GROUND_SHADOWS}};
}

// A fifth of its faces are textured.
model figure(screen& on) {
  // All four textures are added here though the figure wears only the first. buildtiles uses the
  // other ids as well, so the figure must be made before the tiles.
  for (int i = 0; i < texturecount; ++i) addtexture(on, firsttexture + i);
  modelbuilder builder;
  for (int ring = 0; ring <= bands; ++ring) {
    // The radius swells from 25 at both ends to 60 at ring 5.
    const float radius = 25 + 35 * turn(ring * fullturn / 2 / bands).sin;
    for (int facet = 0; facet < facets; ++facet) {
      const turn way(facet * fullturn / facets);
      builder.vertex({int(radius * way.cos), -22 * ring, int(radius * way.sin)});
      // Eleven rings bound ten bands, so the last ring shares label 9 with the one before it.
      builder.vertexlabels.push_back(std::min(ring, bands - 1));
    }
  }
  for (int a = 0; a < bands * facets; ++a) {
    const int band = a / facets;
    // Wraps within the ring: for a = 24, b is 0 and not 25, which closes the band.
    const int b = band * facets + (a + 1) % facets;
    const auto colour = uint16_t(band * 6000 | 0x340);
    builder.face(a, b, b + facets, colour).face(a, b + facets, a + facets, colour);
    builder.textures.insert(builder.textures.end(), 2, band % 5 == 3 ? firsttexture : notexture);
  }
  return builder.build(on);
}

maskfont font(screen& on) {
  std::vector<std::vector<uint8_t>> images;
  std::vector<int32_t> widths;
  const std::vector<int32_t> heights(glyphcount, 11);
  const std::vector<int32_t> offsets(glyphcount, 0);
  for (const int32_t height : heights) {
    widths.push_back(between(3, 9));
    // One byte for each pixel, 0 or 1, in an image as wide as the width just chosen.
    auto& image = images.emplace_back(widths.back() * height);
    for (uint8_t& byte : image) byte = between(0, 2) == 0;
  }
  return {on.context, on.pool, {images, widths, heights, offsets, offsets}};
}

sprite_8 badge(screen& on) {
  std::vector<uint8_t> indices(size_t(badgeside) * badgeside);
  for (uint8_t& index : indices) index = between(0, 3);
  return {on.context, on.pool, noise(4), {indices, 0, badgeside}, badgeside, badgeside};
}

}  // namespace

world::world(screen& on)
    : on_(on),
      ground_(hills(on)),
      figure_(figure(on)),
      posed_(on.context),
      storage_(on.context),
      font_(font(on)),
      icon_(on.context, on.pool, {noise(iconside * iconside), 0, iconside}, iconside, iconside),
      badge_(badge(on)) {
  on.context.setlight(0xFFFFFF, 0.7F, 1.2F, {-50, -60, -50});
  look();
  buildtiles();

  // Enough shadows to touch every tile.
  shadowslot slot;
  getshadow(figure_, slot);
  for (const groundpoint at : visible_) {
    ground_.addshadow(slot.made().value(), {at.x * tilesize, 0, at.z * tilesize});
  }
}

void world::look() {
  on_.camera.setcamera({middle, -1500, 0}, {-fullturn / 12, 0, 0});
  // The ground is 12288 deep, so its far part lies beyond this distance. The fog has the colour
  // that drawframe clears to, which hides the edge.
  on_.context.far = 5950;
  on_.context.setdepthfog(skycolour, true);
}

// Only those with a corner in view. A corner has the texture of its patch of the ground, so that
// the tiles between patches blend three.
void world::buildtiles() {
  constexpr std::array<int32_t, 6> xs{0, tilesize, tilesize, 0, tilesize, 0};
  constexpr std::array<int32_t, 6> zs{0, 0, tilesize, 0, tilesize, tilesize};
  // The camera stands at z = 0, so counting z down leaves visible_ ordered far to near.
  for (int z = groundside - 1; z >= 0; --z) {
    for (int x = 0; x < groundside; ++x) {
      std::array<int32_t, 6> colours{};
      std::array<int32_t, 6> textures{};
      bool seen = false;
      for (size_t i = 0; i < xs.size(); ++i) {
        const groundpoint at{x + xs[i] / tilesize, z + zs[i] / tilesize};
        colours[i] = (12 + at.x % 3) << 10 | 0x250;
        // Patches are 8 tiles wide. At z = 0, corner x = 7 gets texture 20 and x = 8 gets 21, so
        // the tile at x = 7 mixes the two.
        textures[i] = firsttexture + (at.x / 8 + at.z / 8) % texturecount;
        const vector3 point = tovector(at.x * tilesize, ground_.vertexheight(at), at.z * tilesize);
        seen |= on_.context.project(point).has_value();
      }
      if (!seen) continue;
      ground_.buildtile({x, z}, {.x = xs, .z = zs, .colour = colours, .textureid = textures});
      visible_.push_back({x, z});
    }
  }
}

// Spread evenly over the visible tiles, far to near.
intvector world::standing(int number, int count) const {
  // With 1000 tiles and a count of 200, number 3 takes tile 15. A number below count keeps the
  // index inside the list, which must not be empty.
  const groundpoint at = visible_[number * visible_.size() / count];
  return {at.x * tilesize, ground_.vertexheight(at), at.z * tilesize};
}

void world::drawframe() {
  fillrect(on_.context, {0, 0, screenwidth, screenheight}, {skycolour, BM_REPLACE});
  drawground();
  drawmodels(crowd);
  drawinterface();
}

void world::drawground() {
  look();
  for (const groundpoint at : visible_) ground_.drawtile(on_.scratch, at);
}

void world::drawmodels(int count) {
  look();
  time_ = (time_ + 100) % fullturn;
  for (int number = 0; number < count; ++number) {
    // Starting again from the unposed figure keeps the sway of one member from adding to that of
    // the next.
    copy(figure_, posed_, storage_, {.functionmask = FM_ANIMATE_VERTICES, .prepare = true});
    resetpivot(posed_);
    for (int32_t band = 0; band < bands; ++band) {
      // The angle depends on number and band together, so the sway runs along the figure as a wave
      // and neighbours are out of step.
      const int sway = int(300 * turn(time_ + 900 * (number + band)).sin);
      animate(posed_, {steptype::pivot, {}}, {&band, 1});
      animate(posed_, {steptype::rotate, {sway, 2 * sway, -sway}}, {&band, 1});
    }
    // The bands have turned since the figure was lit, so light follows the last pose step.
    relight(posed_);

    matrix placement;
    placement.setrotatey(time_ + 1000 * number);
    placement.translate(tovector(standing(number, count)));
    draw(posed_, on_.scratch, {placement});
  }
}

void world::drawinterface() const {
  constexpr drawmodes blended{PBM_NONE, 0, BM_TRANSPARENT};
  for (int i = 0; i < 150; ++i) {
    icon_.view().draw(851 + i % 5 * 33, 3 + i / 5 * 25, blended);
    badge_.view().draw(5 + i % 50 * 17, 5 + i / 50 * 17, blended);
  }
  for (int i = 0; i < 2000; ++i) {
    // 37 shares no factor with 96, so all 96 glyphs come up (0, 37, 74, 15 and so on) before one
    // repeats.
    font_.draw({i * 37 % glyphcount, 5 + i % 100 * 7, 520 + i / 100 * 12, 0xFFFFFF00});
  }
}

}  // namespace tempera::bench
