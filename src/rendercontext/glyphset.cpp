/*
 * Draws byte-per-pixel glyphs into a context's clip: upright, through a mask or turned a quarter.
 * Construction checks the source arrays against one another, then copies them into the pool. A
 * draw measures the glyph's box, cuts it to the clip and passes both to a brush, which finds its
 * first texel from their difference.
 */
#include "rendercontext/glyphset.h"

#include <cstddef>

namespace tempera {
namespace {

// Read as signed 16 bits, so 65535 becomes -1.
int indexof(const placedglyph& glyph) { return int16_t(glyph.index); }

void requiremetrics(const glyphsource& source) {
  const int64_t count = std::ssize(source.images);
  const auto widths = requirelength("widths", source.widths, count);
  const auto heights = requirelength("heights", source.heights, count);
  requirelength("x offsets", source.xoffsets, count);
  requirelength("y offsets", source.yoffsets, count);
  for (size_t i = 0; i < source.images.size(); ++i) {
    requiresize("glyph width", widths[i]);
    requiresize("glyph height", heights[i]);
    // Widened before multiplying, as the product of two large sizes can exceed 32 bits.
    requirelength("glyph image", std::span(source.images[i]), int64_t(widths[i]) * heights[i]);
  }
}

}  // namespace

glyphset::glyphset(rendercontext& context, memorymanager& pool, const glyphsource& source)
    : resource(context, &pool) {
  requiremetrics(source);
  widths_ = pool.copyarray(source.widths);
  heights_ = pool.copyarray(source.heights);
  yoffsets_ = pool.copyarray(source.yoffsets);
  xoffsets_ = pool.copyarray(source.xoffsets);
  glyphs_ = scalararray<allocatedmemory<uint8_t>>(std::ssize(source.images));
  for (int i = 0; i < glyphs_.count(); ++i) {
    glyphs_[i] = pool.copyarray(std::span(source.images[i]));
  }
}

palettefont::palettefont(rendercontext& context, memorymanager& pool, const glyphsource& source,
                         const optionalspan<uint32_t>& colours)
    : glyphset(context, pool, source) {
  palette_ = palette(pool, colours);
  // The indexed kernels look up a byte's colour without a bounds check, so the palette has to
  // account for every image.
  for (const auto& image : source.images) palette_.cover(image);
}

void glyphset::draw(const placedglyph& glyph) const {
  const surface target(context());
  const box whole = placeof(glyph);
  const box visible = whole & target.clip;
  // Brushes trust that there is a pixel to draw, so an empty box must stop here.
  if (!visible.empty()) brushof(glyph).draw(target, whole, visible);
}

void glyphset::drawmasked(const placedglyph& glyph, const placedmask& mask) const {
  const surface target(context());
  const box whole = placeof(glyph);
  const brush with = brushof(glyph);
  mask.eachspan(whole & target.clip, [&](const box& span) { with.draw(target, whole, span); });
}

void glyphset::drawrotated(const placedglyph& glyph) const {
  const surface target(context());
  const rectangle metrics = metricsof(glyph);
  // Width and height trade places, and the offsets are left out: a 5 by 9 glyph covers 9 by 5
  // pixels from (x, y).
  const box whole = rectangle{glyph.x, glyph.y, metrics.height, metrics.width}.edges();
  const box visible = whole & target.clip;
  if (!visible.empty()) brushof(glyph).drawturned(target, whole, visible);
}

rectangle glyphset::metricsof(const placedglyph& glyph) const {
  const int index = indexof(glyph);
  requireindex("glyph", index, glyphs_.count());
  return {xoffsets_[index], yoffsets_[index], widths_[index], heights_[index]};
}

box glyphset::placeof(const placedglyph& glyph) const {
  const rectangle metrics = metricsof(glyph);
  return {interval::from(int64_t(glyph.x) + metrics.x, metrics.width),
          interval::from(int64_t(glyph.y) + metrics.y, metrics.height)};
}

// Indexes unchecked, so metricsof must have accepted the glyph first. A colour that is present,
// even 0, selects the stencil; otherwise bytes pick palette entries. Either way bytes of 0 leave
// the target alone. Rows are packed, so the width is the pitch.
brush glyphset::brushof(const placedglyph& glyph) const {
  const int index = indexof(glyph);
  return {glyph.colour ? activeblits().stencilkeyedcopy : activeblits().indexkeyedcopy,
          {glyphs_[index].data(), palette_.entries(), glyph.colour.value_or(0)},
          widths_[index]};
}

}  // namespace tempera
