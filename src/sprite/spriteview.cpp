#include "sprite/spriteview.h"

#include <algorithm>

#include "runtime/exception.h"

namespace tempera {
namespace {

constexpr drawmodes maskedmodes{PBM_NONE, 0, BM_TRANSPARENT};

// The tiles that cover `area` along one axis, each cut to its own cell of the full size, which a
// negative border makes smaller than the stored pixels.
struct tiling {
  tiling(extent tile, interval area, interval clip)
      : stored(tile.at(area.begin)),
        step(tile.full()),
        first(stored & interval::from(area.begin, step)),
        limits{clip.begin, std::min(clip.end, area.end)} {
    if (step <= 0 || first.empty() || limits.empty()) return;
    visible = interval{0, stepstocover(area.size(), step)} &
              interval{stepstocover(limits.begin + 1 - first.end, step),
                       stepstocover(limits.end - first.begin, step)};
  }

  // Where the stored pixels of a tile lie, and the part of them that is drawn.
  interval whole(int64_t index) const { return shifted(stored, index); }
  interval operator[](int64_t index) const { return shifted(first, index); }
  interval shifted(interval part, int64_t index) const {
    return interval::from(part.begin + index * step, part.size());
  }

  interval stored;
  int64_t step;
  interval first;
  interval limits;
  interval visible;  // by their indices
};

constexpr int64_t maxpixelspertexel = 65536;

// a / b rounded up, for any a and a positive b.
int64_t ceildiv(int64_t a, int64_t b) { return a / b + (a % b > 0 ? 1 : 0); }

// The visible pixels of a scaled draw along one axis, and the stored pixels that they sample. A
// negative border crops the stored pixels, as it does at 1:1.
struct scaling {
  scaling(extent source, interval area, interval clip) {
    const int64_t full = source.full();
    const int64_t size = area.size();
    // A texel spread over more pixels than that draws nothing, as the 3D scene's huge particles do.
    if (full <= 0 || full * maxpixelspertexel < size) return;
    // The pixels whose samples fall on the stored ones, as those samples go up with the pixel.
    const int64_t before = source.before;
    const interval drawn =
        interval{0, size} &
        interval{ceildiv(before * size, full), ceildiv((before + source.size) * size, full)};
    visible = interval{area.begin + drawn.begin, area.begin + drawn.end} & clip;
    samples = {visible.begin - area.begin, full, size, source.before};
  }

  interval visible;
  scaledaxis samples{0, 1, 1};
};

}  // namespace

void spriteview::draw(int32_t x, int32_t y, const drawmodes& modes) const {
  requireopen();
  const box whole{horizontal_.at(x), vertical_.at(y)};
  const box visible = whole & target_.clip;
  if (!visible.empty()) brushof(modes).draw(target_, whole, visible);
}

void spriteview::drawtiled(const rectangle& area, const drawmodes& modes) const {
  requireopen();
  context_.updatedrawbuffer();  // it counts as a change of the clip
  const tiling columns(horizontal_, area.edges().columns, target_.clip.columns);
  const tiling rows(vertical_, area.edges().rows, target_.clip.rows);
  if (columns.visible.empty() || rows.visible.empty()) return;
  const brush with = brushof(modes);
  for (int64_t row = rows.visible.begin; row < rows.visible.end; ++row) {
    for (int64_t column = columns.visible.begin; column < columns.visible.end; ++column) {
      const box cut{columns[column], rows[row]};
      with.draw(target_, {columns.whole(column), rows.whole(row)},
                cut & box{columns.limits, rows.limits});
    }
  }
}

void spriteview::drawmasked(int32_t x, int32_t y, const placedmask& mask) const {
  const bool indexed = texels_.format == spriteformat::indexed;
  if (indexed || isgeneric()) requireopen();
  const box whole{horizontal_.at(x), vertical_.at(y)};
  const brush with = brushof(maskedmodes);
  (indexed ? mask : mask.fromclip(target_)).eachspan(whole & target_.clip, [&](const box& span) {
    with.draw(target_, whole, span);
  });
}

void spriteview::drawscaled(const rectangle& area, const drawmodes& modes) const {
  const bool strict = isgeneric() && texels_.format == spriteformat::keyed;
  if (strict) requireopen();
  if (area.edges().empty()) return;
  const scaling columns(horizontal_, area.edges().columns, target_.clip.columns);
  const scaling rows(vertical_, area.edges().rows, target_.clip.rows);
  const box visible{columns.visible, rows.visible};
  if (visible.empty() && !strict) return;
  const brush with = brushof(modes);
  if (!visible.empty()) with.drawscaled(target_.region(visible), columns.samples, rows.samples);
}

void spriteview::transformdraw(const parallelogram& corners, const drawmodes& modes) const {
  const std::optional<spritetransform> map = transformof(corners);
  if (!map || !isblendmode(modes.blend) || !ispreblendmode(modes.preblend)) return;
  const brush with = brushof(modes, true);
  for (int64_t row = map->bounds.rows.begin; row < map->bounds.rows.end; ++row) {
    drawtransformed(with, *map, {map->bounds.columns, interval::from(row, 1)});
  }
}

void spriteview::transformdrawmasked(const parallelogram& corners, const placedmask& mask) const {
  const std::optional<spritetransform> map = transformof(corners);
  if (!map) return;
  const brush with = brushof(maskedmodes, true);
  mask.eachspan(map->bounds, [&](const box& span) { drawtransformed(with, *map, span); });
}

void spriteview::requireopen() const {
  if (context_.closed) throw IllegalStateException();
}

brush spriteview::brushof(const drawmodes& modes, bool affine) const {
  brush made = brushfor({texels_.format, texels_.kind, affine}, modes);
  made.with.texels = texels_.start;
  made.with.palette = texels_.palette;
  made.pitch = texels_.pitch;
  if (texels_.start != target_.pixels) made.order = pixelorder::any;
  return made;
}

// A sprite stretched until no step is left along a row shows one texel on each row.
std::optional<spritetransform> spriteview::transformof(const parallelogram& corners) const {
  requireopen();
  return setspritetransform(corners, horizontal_, vertical_, target_.clip);
}

void spriteview::drawtransformed(const brush& with, const spritetransform& map,
                                 const box& span) const {
  const int64_t row = span.rows.begin;
  const box visible{span.columns & map.columns(row), span.rows};
  if (visible.empty()) return;
  with.drawalong(target_.region(visible), map.at(visible.columns.begin, row), map.across);
}

}  // namespace tempera
