#pragma once

#include <cstdint>
#include <optional>

#include "rendercontext/blitkernels.h"
#include "sprite/extent.h"
#include "util/rectangle.h"

namespace tempera {

struct corner {
  float x;
  float y;
};

// Where three corners of a sprite, with its border, fall in the target.
struct parallelogram {
  corner topleft;
  corner topright;
  corner bottomleft;
};

// The map from target pixels back to texels.
struct spritetransform {
  // The texel position of a pixel. Its sums wrap.
  texelpoint at(int64_t column, int64_t row) const;

  // The columns of a row of `bounds` whose texels are stored pixels.
  interval columns(int64_t row) const;

  box bounds;
  texelpoint origin;  // at the top left of `bounds`
  texelpoint across;  // to the next column
  texelpoint down;    // to the next row
  int32_t spritewidth;
  int32_t spriteheight;
};

// Nothing when the corners span no area inside the clip.
std::optional<spritetransform> setspritetransform(const parallelogram& corners, extent horizontal,
                                                  extent vertical, const box& clip);

}  // namespace tempera
