#pragma once

#include <cstdint>
#include <span>

#include "matrix/vector.h"
#include "model/model.h"
#include "rendercontext/rendercontext.h"

// What is derived from a model on demand: bounds, normals and lit colours.
namespace tempera {

void computebounds(model& mesh);

// Allocates.
void computenormals(model& mesh);

// The way a face looks, from its corners: of length 1, or 0 for a face of no area.
vector3 facedirection(const model& mesh, int face);

// The normal by which a flat face is lit.
inline vector4 flatnormal(const model& mesh, int face) {
  const vector3 g = facedirection(mesh, face);
  return {g.x, g.y, g.z, 1};
}

// Lights the faces by the context's present light. Allocates, and looks up textures.
void light(model& mesh);

// Each of these computes only what is missing.

inline const modelbounds& ensurebounds(model& mesh) {
  if (!mesh.boundsvalid) computebounds(mesh);
  return mesh.bounds;
}

// A lit model may have lost its normals since.
inline void ensurenormals(model& mesh) {
  if (mesh.normals.isnull()) computenormals(mesh);
}

inline void ensurelit(model& mesh) {
  if (mesh.litcolours.isnull()) light(mesh);
}

// Has the model lit again at its next use, unless it has given up the colours to do that with.
inline void droplitcolours(model& mesh) {
  if (!mesh.fhsl.isnull()) mesh.litcolours.release();
}

// A lit colour with the context's point lights added. `lightpositions` has them in model space.
// The normal may be a sum of `normal.w` normals, as a shared one is.
uint32_t pointlightterm(const rendercontext& context, std::span<const vector3> lightpositions,
                        vector3 position, const vector4& normal, uint32_t colour);

// Evens out the light where `b`, standing at `offset` from `a`, has vertices in common with it.
// It shows when each is next lit.
void sharelight(model& a, model& b, vector3 offset);

}  // namespace tempera
