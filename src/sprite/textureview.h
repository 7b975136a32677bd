#pragma once

#include <cstdint>

#include "rendercontext/rendercontext.h"
#include "rendercontext/texture.h"
#include "sprite/modes.h"
#include "sprite/spriteview.h"
#include "util/rectangle.h"

namespace tempera {

// Draws a texture of the cache, scaled to `area`, as a 32-bit sprite without a border. Invalid
// modes raise IllegalArgumentException when something is visible.
inline void drawtexture(const rendercontext& context, const uint32_t* slotpixels, arithmetic kind,
                        const rectangle& area, const drawmodes& modes) {
  spriteview(context, {spriteformat::alpha, kind, slotpixels, texturepitch}, {texturesize},
             {texturesize})
      .drawscaled(area, modes);
}

}  // namespace tempera
