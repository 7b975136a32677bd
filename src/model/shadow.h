#pragma once

#include "model/model.h"
#include "renderer/shadowmask.h"

namespace tempera {

// Casts the model's faces along the light on the plane y = 0. A model without faces has no shadow,
// and neither has one whose shadow is too long for the 16-bit coordinates of a mask.
void getshadow(model& mesh, shadowslot& slot);

}  // namespace tempera
