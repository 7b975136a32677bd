#pragma once

#include <cstdint>

#include "canvas/rendertarget.h"
#include "rendercontext/palette.h"
#include "rendercontext/rendercontext.h"
#include "rendercontext/resource.h"
#include "rendercontext/transfer.h"
#include "runtime/checks.h"
#include "sprite/extent.h"
#include "sprite/modes.h"
#include "sprite/spriteview.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/memorymanager.h"
#include "util/rectangle.h"

namespace tempera {

// An image in a pool, with a transparent border. Each format has a `view()`, which draws it.
class sprite : public resource {
 public:
  static constexpr const char* noun = "sprite";

  const extent& horizontal() const { return horizontal_; }
  const extent& vertical() const { return vertical_; }
  void setborder(int32_t left, int32_t top, int32_t right, int32_t bottom);

 protected:
  sprite(rendercontext& context, memorymanager& pool, int32_t width, int32_t height)
      : resource(context, &pool), horizontal_{width}, vertical_{height} {}

  spriteview viewof(const spritetexels& texels) const {
    return {context(), texels, horizontal_, vertical_};
  }

 private:
  extent horizontal_;
  extent vertical_;
};

// The arrays that a sprite is made from lie outside every pool.

class sprite_8 : public sprite {
 public:
  sprite_8(rendercontext& context, memorymanager& pool, const optionalspan<uint32_t>& colours,
           const arrayrows<uint8_t>& indices, int32_t width, int32_t height);

  spriteview view() const {
    return viewof({spriteformat::indexed, arithmetic::mmx, indices_.data(), horizontal().size,
                   palette_.entries()});
  }

 private:
  allocatedmemory<uint8_t> indices_;
  palette palette_;
};

// A sprite of 32-bit words, which can be a target too.
template <spriteformat Format>
class wordsprite : public sprite {
 public:
  // Blank, but not cleared.
  wordsprite(rendercontext& context, memorymanager& pool, int32_t width, int32_t height)
      : sprite(context, pool, width, height), pixels_(pool, width, height) {}

  // In the keyed format, a pixel that is not opaque becomes transparent.
  wordsprite(rendercontext& context, memorymanager& pool, const arrayrows<uint32_t>& image,
             int32_t width, int32_t height)
      : wordsprite(context, pool, requirerows(image, width, height), width, height) {}

  // Grabbed from the target, and drawn with the generic arithmetic.
  wordsprite(rendercontext& context, memorymanager& pool, const rectangle& area);

  // Drawn into itself, it is read as it was before the draw.
  spriteview view() const;
  rendertarget& pixels() { return pixels_; }

  // These copy raw words into `area` of the stored pixels.
  void writepixels(const rectangle& area, const arrayrows<uint32_t>& image);
  void copyfromtarget(const rectangle& area, int32_t targetx, int32_t targety);

  // Takes every alpha from the target, starting at (x, y): from its red, green or blue for modes 0
  // to 2, and for mode 3 from whether its pixel is other than 0. Any other mode does nothing.
  void alphafromtarget(int32_t x, int32_t y, int32_t mode);

 private:
  wordsprite(rendercontext& context, memorymanager& pool, sourcerows<uint32_t> image, int32_t width,
             int32_t height);

  rectangle whole() const { return {0, 0, pixels_.width(), pixels_.height()}; }

  rendertarget pixels_;
  arithmetic kind_ = arithmetic::mmx;
};

using sprite_24 = wordsprite<spriteformat::keyed>;
using sprite_32 = wordsprite<spriteformat::alpha>;

}  // namespace tempera
