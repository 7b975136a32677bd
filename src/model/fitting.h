#pragma once

#include <cstdint>

#include "ground/heightgrid.h"
#include "matrix/vector.h"
#include "model/model.h"

namespace tempera {

// Java passes these numbers; any other moves nothing.
enum class fitmode : int32_t {
  follow = 1,   // each vertex moves by the height of the ground under it
  fade = 2,     // the same, less and less up to `packed` 65536ths of the model's height
  tilt = 3,     // the whole model leans; `packed` has the size of its base and the limits
  hang = 4,     // each vertex follows the second ground, which the model hangs from
  stretch = 5,  // from the first ground up to the second
};

struct groundfit {
  bool usessecond() const { return mode == fitmode::hang || mode == fitmode::stretch; }

  fitmode mode;
  int32_t packed;
  const heightgrid& first;
  const heightgrid* second;
  intvector position;  // of the model in the world
};

// Does nothing to a model that reaches off the ground, or into its last tiles along x or z. Normals
// and lit colours are kept, except as the turns of a tilt drop them.
void conformtoground(model& mesh, const groundfit& fit);

}  // namespace tempera
