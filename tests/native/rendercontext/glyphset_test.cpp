/*
 * Draws random glyphs through a palette font and compares them with a pixel loop that places each
 * image byte itself.
 */
#include "rendercontext/glyphset.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/scene2d.h"

namespace tempera {
namespace {

TEST(GlyphSet, DrawsMatchThePlainCalculation) {
  enum { plain, masked, turned };
  checkscenes(1000, [](scene2d& scene) {
    const int32_t width[]{scene.between(0, 20)};
    const int32_t height[]{scene.between(0, 20)};
    const int32_t xoffset[]{scene.between(-3, 3)};
    const int32_t yoffset[]{scene.between(-3, 3)};
    const std::vector<uint8_t> image[]{
        scene.many<uint8_t>(*width * *height, [&] { return scene.onein(2) ? 0 : scene.word(); })};
    auto palette = scene.many<uint32_t>(scene.between(0, 256), [&] { return scene.colour(); });
    const palettefont font(scene.context, scene.pool, {image, width, height, xoffset, yoffset},
                           palette);
    // The font got the shorter palette; the padding makes 0 the expected colour for indices past
    // its end.
    palette.resize(256);

    placedglyph glyph{0, scene.between(-9, 20), scene.between(-9, 9), {}};
    if (scene.onein(2)) glyph.colour = scene.colour();
    const int kind = scene.between(plain, turned);
    if (kind == plain) font.draw(glyph);
    if (kind == masked) font.drawmasked(glyph, scene.mask);
    if (kind == turned) font.drawrotated(glyph);

    for (int i = 0; i < *width * *height; ++i) {
      const int column = i % *width;
      const int row = i / *width;
      // A turned glyph ignores the offsets and goes a quarter turn anticlockwise: in an image 3
      // wide, the byte at column 0, row 0 lands two rows below the glyph's position.
      const int x = glyph.x + (kind == turned ? row : *xoffset + column);
      const int y = glyph.y + (kind == turned ? *width - 1 - column : *yoffset + row);
      // Byte 0 is not drawn, whatever colour the palette holds for it.
      if (image[0][i] == 0 || !scene.inclip(x, y)) continue;
      if (kind == masked && !scene.inmask(x, y, true)) continue;
      scene.expect(x, y) = glyph.colour.value_or(palette[image[0][i]]);
    }
  });
}

}  // namespace
}  // namespace tempera
