#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "canvas/rendertarget.h"
#include "rendercontext/drawregion.h"
#include "rendercontext/rendercontext.h"
#include "util/rectangle.h"

// Moves rectangles of pixels between arrays, sprites and targets. Nothing here is clipped: a
// rectangle that does not fit is refused.
namespace tempera {

// Rows in a caller's array. They may overlap, or run from the bottom up.
template <class T>
struct arrayrows {
  std::span<const T> array;
  int32_t offset;              // of the first row
  int32_t scanline;            // from one row to the next
  const char* what = "image";  // names the array when it is short
};

// Rows that are known to be there.
template <class T>
struct sourcerows {
  const T* start;
  ptrdiff_t pitch;
};

void requirerows(const char* what, size_t length, int32_t offset, int32_t scanline, int32_t width,
                 int32_t height);

template <class T>
sourcerows<T> requirerows(const arrayrows<T>& rows, int32_t width, int32_t height) {
  requirerows(rows.what, rows.array.size(), rows.offset, rows.scanline, width, height);
  if (width == 0 || height == 0) return {};
  return {rows.array.data() + rows.offset, rows.scanline};
}

// A rectangle without pixels, negative sizes included, fits anywhere.
drawregion requireregion(const rendertarget& image, const rectangle& area);

// The same in the bound target. Raises IllegalStateException without one.
drawregion requireregion(const rendercontext& context, const rectangle& area);

// Calls `visit(target, source)` for each element of `width` x `height`, in reading order.
template <class Target, class Source, class Visit>
void transfer(Target* start, ptrdiff_t pitch, int width, int height, sourcerows<Source> source,
              Visit visit) {
  for (int y = 0; y < height && width > 0; ++y) {
    Target* to = start + y * pitch;
    const Source* from = source.start + y * source.pitch;
    for (int x = 0; x < width; ++x) visit(to[x], from[x]);
  }
}

// As if the whole source were read before the first pixel is written.
void copypixels(const drawregion& target, sourcerows<uint32_t> source);

void writepixels(const drawregion& target, const arrayrows<uint32_t>& image);

}  // namespace tempera
