#pragma once

#include <cstdint>
#include <span>

#include "model/build.h"
#include "model/model.h"

namespace tempera {

// In place of the model's number for a face of the description that the build leaves out.
inline constexpr int droppedface = -1;

// The step of the build that gives the textured faces their textures and coordinates. `numbers`
// has the model's number for each face of the description; the other face arrays are filled.
void buildtexcoords(model& mesh, const modeldescription& description, std::span<const int> numbers);

}  // namespace tempera
