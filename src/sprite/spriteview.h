#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "rendercontext/brush.h"
#include "rendercontext/rendercontext.h"
#include "rendercontext/spanmask.h"
#include "rendercontext/surface.h"
#include "sprite/extent.h"
#include "sprite/modes.h"
#include "sprite/spritetransform.h"

namespace tempera {

struct spritetexels {
  spriteformat format;
  arithmetic kind;
  const void* start;
  ptrdiff_t pitch;
  const uint32_t* palette = nullptr;
};

// A sprite's pixels, the target, and every way to draw the one into the other. It holds only until
// the next allocation from a pool or call into Java. Positions and sizes include the border.
//
// Unless a draw says otherwise, it raises IllegalStateException once the context is closed, and
// IllegalArgumentException for an invalid mode when something is visible.
class spriteview {
 public:
  spriteview(const rendercontext& context, const spritetexels& texels, extent horizontal,
             extent vertical)
      : context_(context),
        target_(context),
        texels_(texels),
        horizontal_(horizontal),
        vertical_(vertical) {}

  void draw(int32_t x, int32_t y, const drawmodes& modes) const;

  // Each tile keeps to its own cell of the sprite's full size, so that a negative border trims
  // every tile as it trims a single draw.
  void drawtiled(const rectangle& area, const drawmodes& modes) const;

  // The 24- and 32-bit formats measure the mask's x from the clip's left edge, and in the MMX
  // arithmetic they draw in a closed context.
  void drawmasked(int32_t x, int32_t y, const placedmask& mask) const;

  // Only a generic 24-bit sprite minds a closed context, and it tests the modes even when unseen.
  void drawscaled(const rectangle& area, const drawmodes& modes) const;

  // Invalid modes draw nothing.
  void transformdraw(const parallelogram& corners, const drawmodes& modes) const;
  void transformdrawmasked(const parallelogram& corners, const placedmask& mask) const;

 private:
  bool isgeneric() const { return texels_.kind == arithmetic::generic; }
  void requireopen() const;
  brush brushof(const drawmodes& modes, bool affine = false) const;
  std::optional<spritetransform> transformof(const parallelogram& corners) const;
  void drawtransformed(const brush& with, const spritetransform& map, const box& span) const;

  const rendercontext& context_;
  surface target_;
  spritetexels texels_;
  extent horizontal_;
  extent vertical_;
};

}  // namespace tempera
