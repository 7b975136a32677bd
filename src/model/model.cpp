/*
 * Checks the model's own resource first, then every array that a copy may have on loan; spare,
 * sharednormals and the topology are not asked.
 */
#include "model/model.h"

namespace tempera {

void model::requirelive() const {
  resource::requirelive();
  const auto anydetached = [](const auto&... arrays) { return (arrays.isdetached() || ...); };
  if (anydetached(positions, normals, facenormals, fhsl, litcolours, texids, transparencies,
                  rendertypes, effectparams)) {
    throw IllegalStateException({"the memory pool of its storage is destroyed or released"});
  }
}

}  // namespace tempera
