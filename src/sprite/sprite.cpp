/*
 * Makes sprites from arrays or from the current target, and copies pixels into them later. A
 * constructor that has a source checks it before asking the pool for pixel memory, then fills the
 * new pixels through transfer() or copypixels(). view() hands the stored texels to the drawing
 * code with the format and arithmetic that choose the kernel.
 */
#include "sprite/sprite.h"

#include <algorithm>

#include "util/colour.h"

namespace tempera {
namespace {

// Opaque black becomes the nearest colour that is not the key.
uint32_t tokeyed(uint32_t colour) {
  // 0xFE123456 is not quite opaque and becomes 0; 0xFF000000 loses its alpha and becomes 1.
  return alphaof(colour) < 255 ? 0 : std::max<uint32_t>(colour & rgbmask, 1);
}

sourcerows<uint32_t> targetrows(const rendercontext& context, const rectangle& area) {
  const drawregion region = requireregion(context, area);
  return {region.start, region.pitch};
}

// Refuses a grab before any memory is taken for it.
rendercontext& requiregrab(rendercontext& context, const rectangle& area) {
  requireregion(context, area);
  return context;
}

}  // namespace

void sprite::setborder(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Only the borders change; a size of 10 with borders 2 and -3 gives a full extent of 9.
  horizontal_ = {horizontal_.size, left, right};
  vertical_ = {vertical_.size, top, bottom};
}

sprite_8::sprite_8(rendercontext& context, memorymanager& pool,
                   const optionalspan<uint32_t>& colours, const arrayrows<uint8_t>& indices,
                   int32_t width, int32_t height)
    : sprite(context, pool, width, height) {
  const sourcerows<uint8_t> source = requirerows(indices, width, height);
  palette_ = palette(pool, colours);
  // The product is taken in 64 bits, since 65536 x 65536 would overflow an int32_t.
  indices_ = pool.allocatearray<uint8_t>(int64_t(width) * height);
  transfer(indices_.data(), width, width, height, source,
           [](uint8_t& to, uint8_t from) { to = from; });
  // Must follow the transfer, which fills the indices that are passed here.
  palette_.cover(indices_.span());
}

template <spriteformat Format>
wordsprite<Format>::wordsprite(rendercontext& context, memorymanager& pool,
                               sourcerows<uint32_t> image, int32_t width, int32_t height)
    : wordsprite(context, pool, width, height) {
  transfer(pixels_.pixels(), width, width, height, image, [](uint32_t& to, uint32_t from) {
    to = Format == spriteformat::keyed ? tokeyed(from) : from;
  });
}

template <spriteformat Format>
wordsprite<Format>::wordsprite(rendercontext& context, memorymanager& pool, const rectangle& area)
    : wordsprite(requiregrab(context, area), pool, area.width, area.height) {
  kind_ = arithmetic::generic;
  copyfromtarget(whole(), area.x, area.y);
}

template <spriteformat Format>
spriteview wordsprite<Format>::view() const {
  // A draw into itself would otherwise read texels that it has already overwritten.
  const bool intoitself = context().target() == &pixels_;
  const uint32_t* texels = intoitself ? context().targetcopy() : pixels_.pixels();
  return viewof({Format, kind_, texels, pixels_.width()});
}

template <spriteformat Format>
void wordsprite<Format>::writepixels(const rectangle& area, const arrayrows<uint32_t>& image) {
  // No tokeyed() here: a keyed sprite keeps 0xFF000000 as it comes, which is not the transparent
  // word 0.
  tempera::writepixels(requireregion(pixels_, area), image);
}

template <spriteformat Format>
void wordsprite<Format>::copyfromtarget(const rectangle& area, int32_t targetx, int32_t targety) {
  const drawregion region = requireregion(pixels_, area);
  copypixels(region, targetrows(context(), {targetx, targety, area.width, area.height}));
}

template <spriteformat Format>
void wordsprite<Format>::alphafromtarget(int32_t x, int32_t y, int32_t mode) {
  const auto take = [&](auto alpha) {
    const int width = pixels_.width();
    const int height = pixels_.height();
    transfer(pixels_.pixels(), width, width, height, targetrows(context(), {x, y, width, height}),
             [&](uint32_t& to, uint32_t from) { to = withalpha(to, alpha(from)); });
  };
  // The target area is checked inside take(), so another mode skips that check too.
  if (mode == 0) take(redof);
  if (mode == 1) take(greenof);
  if (mode == 2) take(blueof);
  if (mode == 3) take([](uint32_t pixel) { return pixel == 0 ? 0 : 255; });
}

// The members are defined in this source, so a further format needs its own line here to link.
template class wordsprite<spriteformat::keyed>;
template class wordsprite<spriteformat::alpha>;

}  // namespace tempera
