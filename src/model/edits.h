#pragma once

#include <cstdint>

#include "matrix/vector.h"
#include "model/model.h"

// Edits of a whole model. Each raises IllegalStateException, and changes nothing, unless the
// function mask permits it. Callers count on which derived data each one keeps, even if stale.
namespace tempera {

// These drop the normals and keep the lit colours, so the light turns with the model. They
// allocate when the model has RF_POINTLIGHTS.
void rotatex(model& mesh, int32_t angle);
void rotatey(model& mesh, int32_t angle);
void rotatez(model& mesh, int32_t angle);

// These turn the normals too, if there are any. Only the one about y renews light and bounds.
void rotatexnormals(model& mesh, int32_t angle);
void rotateynormals(model& mesh, int32_t angle);
void rotateznormals(model& mesh, int32_t angle);

// Keeps the bounds.
void translate(model& mesh, intvector offset);

// Negates z.
void mirror(model& mesh);

// 128 leaves an axis alone; along the others, coordinates are rounded down to whole numbers.
void scale(model& mesh, intvector factors);

void recolour(model& mesh, uint16_t oldcolour, uint16_t newcolour);

// Never matches a texture from 0x8000 on. Looks up textures.
void retexture(model& mesh, uint16_t oldtexture, uint16_t newtexture);

}  // namespace tempera
