#pragma once

#include <cstdint>

#include "model/model.h"

// Working copies of a template, and the narrowing of a function mask. A mask with a bit that the
// model's own lacks raises IllegalArgumentException.
namespace tempera {

struct copyoptions {
  uint32_t functionmask = 0;
  bool extraroom = false;  // render types are allocated with room for a larger model
  bool prepare = false;    // the source makes normals and lit colours first, for all its copies
};

// Makes `destination` share the arrays of `source`, except those that the mask lets it change:
// these are copied into arrays that `storage` lends, and that its next copy overwrites. Any two of
// the models may be the same. Once the storage is large enough, nothing is allocated.
void copy(model& source, model& destination, model& storage, const copyoptions& options);

// Giving up FM_SHARELIGHT shows the hidden faces and lights the model again.
void setfunctionmask(model& mesh, uint32_t mask);

}  // namespace tempera
