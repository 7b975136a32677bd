#include "rendercontext/brush.h"

#include <algorithm>
#include <array>

#include "util/arithmetic.h"

namespace tempera {
namespace {

// part / of, in fractions of 2^32, rounded up; part is less than `of`, which is less than 2^31.
int64_t ceilfraction(int64_t part, int64_t of) { return ((part << rowfractionbits) + of - 1) / of; }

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
  // Column by column the quotient and the remainder go on, so that each is exact.
  const int64_t wholestep = u.full / u.size;
  const int64_t partstep = u.full % u.size;
  const auto map = [&](int32_t* columns, int x, int count) {
    const int64_t at = u.first + x;
    int64_t texel = at * wholestep + at * partstep / u.size - u.before;
    int64_t part = at * partstep % u.size;
    for (int i = 0; i < count; ++i) {
      columns[i] = int32_t(texel);
      texel += wholestep;
      part += partstep;
      if (part >= u.size) {
        part -= u.size;
        ++texel;
      }
    }
  };
  const bool enlarged = u.full <= u.size;
  const auto length = int32_t(u.texel(region.width - 1)) + 1;
  // A row's position, taken up to the next fraction of the step, keeps to its texel for this many
  // rows, as each adds less than one part in 2^32 of a row too much.
  const int64_t exactrows = std::max<int64_t>(1, scaledaxis::one / v.size);
  const int64_t rowstep = region.height > 1 ? (v.full / v.size) * scaledaxis::one +
                                                  ceilfraction(v.full % v.size, v.size)
                                            : 0;
  const int band = order == pixelorder::any ? int(std::min<int64_t>(region.height, exactrows)) : 1;
  for (int y = 0; y < region.height; y += band) {
    const int64_t at = v.first + y;
    const int64_t row = v.texel(y);
    runmapped({region.start + y * region.pitch, region.width, std::min(band, region.height - y),
               region.pitch},
              {.pitch = pitch,
               .v = row * scaledaxis::one + ceilfraction(at * (v.full % v.size) % v.size, v.size),
               .dv = rowstep,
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
