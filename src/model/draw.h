#pragma once

#include <cstdint>
#include <span>

#include "matrix/matrix.h"
#include "model/model.h"
#include "renderer/renderer.h"

namespace tempera {

// The divisor that stands for each point's own depth.
inline constexpr int32_t perspective = -1;

inline constexpr int screenaxislength = 6;

struct drawrequest {
  matrix placement{};  // model space to world space
  int32_t divisor = perspective;
  std::span<int32_t> screenaxis{};  // empty, or room for the values that k.java describes
  bool withparticles = false;       // those that are loaded into the renderer
};

// Culls, lights, sorts and draws a model. It looks up textures, and allocates only to compute lit
// colours or normals that the model lacks.
void draw(model& mesh, renderer& scratch, const drawrequest& request);

}  // namespace tempera
