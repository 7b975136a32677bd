#pragma once

#include <array>
#include <cstdint>

#include "model/model.h"
#include "rendercontext/rendercontext.h"
#include "runtime/checks.h"
#include "util/memorymanager/memorymanager.h"

// A model as Java describes it; xa.java tells what the values mean. Nothing in it is trusted. An
// array is required unless it says otherwise, but only as far as the build reads it.
namespace tempera {

struct vertexdescription {
  int32_t count = 0;
  int32_t drawncount = 0;
  optionalspan<int32_t> x{};
  optionalspan<int32_t> y{};
  optionalspan<int32_t> z{};
  optionalspan<int32_t> labels{};   // optional
  optionalspan<uint16_t> layers{};  // optional
};

struct facedescription {
  int32_t count = 0;
  percorner<optionalspan<uint16_t>> corners{};
  optionalspan<uint16_t> colours{};

  // All optional.
  optionalspan<uint8_t> rendertypes{};
  optionalspan<uint8_t> priorities{};
  optionalspan<uint8_t> transparencies{};
  optionalspan<uint8_t> mappings{};
  optionalspan<uint16_t> textures{};
  optionalspan<int32_t> labels{};
  optionalspan<uint16_t> layers{};
};

struct mappingdescription {
  int32_t count = 0;
  optionalspan<uint8_t> types{};
  std::array<optionalspan<uint16_t>, 3> pmn{};  // signed
  std::array<optionalspan<int32_t>, 3> scales{};
  optionalspan<uint8_t> rotations{};
  optionalspan<uint8_t> directions{};
  std::array<optionalspan<int32_t>, 3> offsets{};
};

struct modeldescription {
  vertexdescription vertices{};
  facedescription faces{};
  mappingdescription mappings{};
  optionalspan<int32_t> effects{};  // optional
  optionalspan<int32_t> picks{};    // optional
  int32_t picktriangles = 0;
  int32_t pickpoints = 0;
  uint8_t priority = nopriority;
  uint32_t functionmask = 0;
  uint32_t renderflags = 0;
  int32_t ambient = 0;
  int32_t contrast = 0;
};

// Allocates, and looks up textures. Raises for a description that a later use could not trust.
model build(rendercontext& context, memorymanager& pool, const modeldescription& description);

}  // namespace tempera
