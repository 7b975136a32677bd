#pragma once

#include "model/model.h"
#include "renderer/shadowmask.h"

namespace tempera {

// In cells. No shadow is larger, and once its faces have filled so many the rest are left out.
inline constexpr int32_t maxshadowwork = 1 << 28;

// Casts the model's faces along the light on the plane y = 0. A model without faces has no shadow,
// and neither has one whose shadow is too long for the 16-bit coordinates of a mask.
void getshadow(model& mesh, shadowslot& slot);

}  // namespace tempera
