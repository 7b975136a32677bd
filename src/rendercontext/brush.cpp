#include "rendercontext/brush.h"

#include <algorithm>
#include <array>

#include "util/arithmetic.h"

namespace tempera {
namespace {

bool startspair(const uint32_t* pixel) {
  return reinterpret_cast<uintptr_t>(pixel) % (2 * sizeof *pixel) == 0;
}

}  // namespace

// `map(columns, x, count)` stores the texel offsets of that many columns from x on. A wide region
// goes in strips, which part no pair.
template <class Map>
void brush::runmapped(const drawregion& region, const sampling& rows, Map map) const {
  alignas(32) std::array<int32_t, maxmappedcolumns> columns;
  const sampling where{rows.first, rows.pitch, columns.data(),
                       rows.v,     rows.dv,    rows.enlargedlength};
  for (int x = 0; x < region.width;) {
    uint32_t* start = region.start + x;
    const int count = std::min(region.width - x, maxmappedcolumns - (startspair(start) ? 0 : 1));
    map(columns.data(), x, count);
    run({start, count, region.height, region.pitch}, where);
    x += count;
  }
}

void brush::drawscaled(const drawregion& region, scaledaxis u, scaledaxis v) const {
  const auto map = [&](int32_t* columns, int x, int count) {
    for (int i = 0; i < count; ++i) columns[i] = int32_t(u.after(x + i).start >> rowfractionbits);
  };
  const bool enlarged = u.step >= 0 && u.step <= scaledaxis::one;
  const auto length = int32_t(u.after(region.width - 1).start >> rowfractionbits) + 1;
  const int band = order == pixelorder::any ? region.height : 1;
  for (int y = 0; y < region.height; y += band) {
    runmapped({region.start + y * region.pitch, region.width, band, region.pitch},
              {.pitch = pitch,
               .v = v.after(y).start,
               .dv = v.step,
               .enlargedlength = enlarged ? length : 0},
              map);
  }
}

void brush::drawturned(const surface& target, const box& whole, const box& visible) const {
  const int64_t column = whole.rows.end - 1 - visible.rows.begin;
  const int64_t row = visible.columns.begin - whole.columns.begin;
  runmapped(target.region(visible),
            {.first = ptrdiff_t(column), .pitch = -1, .dv = scaledaxis::one},
            [&](int32_t* columns, int x, int count) {
              for (int i = 0; i < count; ++i) columns[i] = int32_t((row + x + i) * pitch);
            });
}

void brush::drawalong(const drawregion& region, texelpoint start, texelpoint step) const {
  runmapped(region, {}, [&](int32_t* columns, int x, int count) {
    const texelpoint first{int32_t(start.u + wrapping(x) * step.u),
                           int32_t(start.v + wrapping(x) * step.v)};
    activeblits().mapline(columns, count, first, step, int32_t(pitch));
  });
}

void brush::runinorder(const drawregion& region, const sampling& where) const {
  for (int y = 0; y < region.height; ++y) {
    for (int x = 0; x < region.width;) {
      uint32_t* start = region.start + y * region.pitch + x;
      const bool pair = order == pixelorder::pairs && startspair(start) && x + 1 < region.width;
      const drawregion piece{start, pair ? 2 : 1, 1, region.pitch};
      if (where.columns == nullptr) {
        kernel.straight(with, piece, {.first = where.first + y * where.pitch + x});
      } else {
        kernel.mapped(with, piece,
                      {where.first, where.pitch, where.columns + x, where.v + y * where.dv});
      }
      x += piece.width;
    }
  }
}

}  // namespace tempera
