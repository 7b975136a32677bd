#pragma once

#include <span>

#include "model/model.h"
#include "rendercontext/rendercontext.h"

namespace tempera {

// One lit model with the faces and effects of all `parts`, of which there must be at least one, so
// that a draw sorts them together. It serves for nothing else. Lights the parts that are unlit, and
// allocates from the pool of the last or, if that is an empty model, from the context's.
model merge(rendercontext& context, std::span<model* const> parts);

}  // namespace tempera
