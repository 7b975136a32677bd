#pragma once

#include <cstdint>

#include "util/rectangle.h"

namespace tempera {

// A sprite along one axis: its stored pixels between two transparent borders, which may be any
// value.
struct extent {
  int64_t full() const { return int64_t(before) + size + after; }

  // Where the stored pixels fall when the sprite is drawn at `position`.
  interval at(int64_t position) const { return interval::from(position + before, size); }

  int32_t size;
  int32_t before = 0;
  int32_t after = 0;
};

}  // namespace tempera
