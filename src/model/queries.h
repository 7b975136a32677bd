#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "matrix/matrix.h"
#include "model/model.h"
#include "renderer/renderer.h"

// Where a model lands under `placement`, without drawing it. None allocates or looks up a texture.
namespace tempera {

// Whether a target pixel lies in the screen rectangle of the model's box and, unless `quick`, of
// one of its faces. `scratch` takes the projected vertices.
bool hittest(model& mesh, const matrix& placement, renderer& scratch, int32_t x, int32_t y,
             bool quick);

// The ints that projectpicktriangles writes.
inline int64_t picklength(const model& mesh) { return int64_t(mesh.picks.count()) * 3; }

// Writes x, y and z in world space for each pick at the start of `out`, which must have room.
void projectpicktriangles(const model& mesh, const matrix& placement, std::span<int32_t> out);

// The least and greatest x, y (from the clip's top-left pixel) and depth of the drawn vertices;
// nothing when there are none. A divisor of 1 or more takes the place of the depth in the division.
std::optional<std::array<int32_t, 6>> screenbox(const model& mesh, const matrix& placement,
                                                int32_t divisor);

}  // namespace tempera
