/*
 * Turns offsets and rectangles into pixel pointers once they are known to fit, and copies rows
 * between them. copypixels itself tests nothing but the width and relies on its callers for the
 * rest.
 */
#include "rendercontext/transfer.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "runtime/checks.h"

namespace tempera {

void requirerows(const char* what, size_t length, int32_t offset, int32_t scanline, int32_t width,
                 int32_t height) {
  requiresize("width", width);
  requiresize("height", height);
  if (width == 0 || height == 0) return;
  // In 64 bits, since the product may exceed an int. With a negative scanline the last row has the
  // lowest address: offset 400, scanline -100, width 10 and height 5 put it at 0, yet 410 elements
  // are needed.
  const int64_t lastrow = offset + int64_t(height - 1) * scanline;
  requiresize("offset", offset);
  requirerange("offset of the last row", lastrow, 0, INT32_MAX);
  const int64_t needed = std::max<int64_t>(offset, lastrow) + width;
  if (uint64_t(needed) > length) refuselength(what, length, needed);
}

drawregion requireregion(const rendertarget& image, const rectangle& area) {
  if (area.edges().empty()) return {};
  // The sizes come first, so that the upper limits for x and y below are not negative.
  requirerange("width", area.width, 0, image.width());
  requirerange("height", area.height, 0, image.height());
  requirerange("x", area.x, 0, image.width() - area.width);
  requirerange("y", area.y, 0, image.height() - area.height);
  const ptrdiff_t pitch = image.width();
  return {image.pixels() + area.y * pitch + area.x, area.width, area.height, pitch};
}

drawregion requireregion(const rendercontext& context, const rectangle& area) {
  if (context.target() == nullptr) throw IllegalStateException({"no target is bound"});
  return requireregion(*context.target(), area);
}

void copypixels(const drawregion& target, sourcerows<uint32_t> source) {
  // The two are one buffer when a sprite copies from itself as the target; copying from the end
  // when the pixels move to a later address reads each before it is overwritten.
  if (target.width <= 0) return;
  // std::greater orders pointers even into different buffers, where the result of > is
  // unspecified. memmove takes care of overlap within a row.
  const bool fromend = std::greater<>()(target.start, source.start);
  for (int row = 0; row < target.height; ++row) {
    const int y = fromend ? target.height - 1 - row : row;
    std::memmove(target.start + y * target.pitch, source.start + y * source.pitch,
                 size_t(target.width) * sizeof(uint32_t));
  }
}

void writepixels(const drawregion& target, const arrayrows<uint32_t>& image) {
  copypixels(target, requirerows(image, target.width, target.height));
}

}  // namespace tempera
