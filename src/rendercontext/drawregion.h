#pragma once

#include <cstddef>
#include <cstdint>

namespace tempera {

// A rectangle of pixels in memory; all zero when there is nothing to draw into. It holds only
// until the next allocation from a pool or call into Java.
struct drawregion {
  uint32_t* start;  // the top-left pixel
  int width;
  int height;
  ptrdiff_t pitch;  // pixels from one row to the next
};

}  // namespace tempera
