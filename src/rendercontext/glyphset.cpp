#include "rendercontext/glyphset.h"

#include <algorithm>

#include "rendercontext/palette.h"

namespace tempera {
namespace {

int indexof(const placedglyph& glyph) { return int16_t(glyph.index); }

std::vector<rectangle> requiremetrics(const glyphsource& source) {
  const int64_t count = std::ssize(source.images);
  const auto widths = requirelength("widths", source.widths, count);
  const auto heights = requirelength("heights", source.heights, count);
  const auto xoffsets = requirelength("x offsets", source.xoffsets, count);
  const auto yoffsets = requirelength("y offsets", source.yoffsets, count);
  std::vector<rectangle> metrics;
  for (size_t i = 0; i < source.images.size(); ++i) {
    requiresize("glyph width", widths[i]);
    requiresize("glyph height", heights[i]);
    requirelength("glyph image", std::span(source.images[i]), int64_t(widths[i]) * heights[i]);
    metrics.push_back({xoffsets[i], yoffsets[i], widths[i], heights[i]});
  }
  return metrics;
}

}  // namespace

glyphset::glyphset(rendercontext& context, memorymanager& pool, const glyphsource& source)
    : resource(context, &pool),
      metrics_(pool.copyarray(std::span<const rectangle>(requiremetrics(source)))),
      glyphs_(metrics_.count()) {
  for (int i = 0; i < glyphs_.count(); ++i)
    glyphs_[i] = pool.copyarray(std::span(source.images[i]));
}

palettefont::palettefont(rendercontext& context, memorymanager& pool, const glyphsource& source,
                         const optionalspan<uint32_t>& palette)
    : glyphset(context, pool, source) {
  int entries = 0;
  for (const auto& image : source.images) entries = std::max(entries, entriesfor(image));
  palette_ = copypalette(pool, palette, entries);
}

void glyphset::draw(const placedglyph& glyph) const {
  const surface target(context());
  const box whole = placeof(glyph);
  const box visible = whole & target.clip;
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
  const rectangle& metrics = metricsof(glyph);
  const box whole = rectangle{glyph.x, glyph.y, metrics.height, metrics.width}.edges();
  const box visible = whole & target.clip;
  if (!visible.empty()) brushof(glyph).drawturned(target, whole, visible);
}

const rectangle& glyphset::metricsof(const placedglyph& glyph) const {
  requireindex("glyph", indexof(glyph), glyphs_.count());
  return metrics_[indexof(glyph)];
}

box glyphset::placeof(const placedglyph& glyph) const {
  const rectangle& metrics = metricsof(glyph);
  return {interval::from(int64_t(glyph.x) + metrics.x, metrics.width),
          interval::from(int64_t(glyph.y) + metrics.y, metrics.height)};
}

brush glyphset::brushof(const placedglyph& glyph) const {
  const int index = indexof(glyph);
  return {glyph.colour ? activeblits().stencilkeyedcopy : activeblits().indexkeyedcopy,
          {glyphs_[index].data(), palette_.data(), glyph.colour.value_or(0)},
          metrics_[index].width};
}

}  // namespace tempera
