#pragma once

#include <cstdint>

#include "rendercontext/rendercontext.h"
#include "rendercontext/surface.h"
#include "sprite/modes.h"

namespace tempera {

// Draws a texture of the cache, scaled to `area`, as a 32-bit sprite without a border. Invalid
// modes raise IllegalArgumentException when something is visible.
void drawtexture(const rendercontext& context, const uint32_t* slotpixels, arithmetic rules,
                 const rectangle& area, const drawmodes& modes);

}  // namespace tempera
