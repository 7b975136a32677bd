#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rendercontext/brush.h"
#include "rendercontext/palette.h"
#include "rendercontext/rendercontext.h"
#include "rendercontext/resource.h"
#include "rendercontext/spanmask.h"
#include "runtime/checks.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/memorymanager.h"
#include "util/memorymanager/scalararray.h"
#include "util/rectangle.h"

namespace tempera {

// An entry for each image in every array. An image is packed rows of bytes; 0 is transparent.
struct glyphsource {
  std::span<const std::vector<uint8_t>> images;
  optionalspan<int32_t> widths;
  optionalspan<int32_t> heights;
  optionalspan<int32_t> xoffsets;
  optionalspan<int32_t> yoffsets;
};

struct placedglyph {
  int32_t index;  // its low 16 bits, as a signed value
  int32_t x;
  int32_t y;
  std::optional<uint32_t> colour;  // without one, the bytes index a palettefont's palette
};

// The images of a font. Their pixels are written, never blended.
class glyphset : public resource {
 public:
  static constexpr const char* noun = "glyph set";

  void draw(const placedglyph& glyph) const;
  void drawmasked(const placedglyph& glyph, const placedmask& mask) const;

  // Turned a quarter counter-clockwise, and without its offsets.
  void drawrotated(const placedglyph& glyph) const;

 protected:
  glyphset(rendercontext& context, memorymanager& pool, const glyphsource& source);

  palette palette_;

 private:
  rectangle metricsof(const placedglyph& glyph) const;  // offsets and size
  box placeof(const placedglyph& glyph) const;
  brush brushof(const placedglyph& glyph) const;

  allocatedmemory<int32_t> widths_;
  allocatedmemory<int32_t> heights_;
  allocatedmemory<int32_t> xoffsets_;
  allocatedmemory<int32_t> yoffsets_;
  scalararray<allocatedmemory<uint8_t>> glyphs_;
};

struct maskfont : glyphset {
  maskfont(rendercontext& context, memorymanager& pool, const glyphsource& source)
      : glyphset(context, pool, source) {}
};

struct palettefont : glyphset {
  palettefont(rendercontext& context, memorymanager& pool, const glyphsource& source,
              const optionalspan<uint32_t>& colours);

  // Measures the mask's x from the left edge of the clip.
  void drawmasked(const placedglyph& glyph, const placedmask& mask) const {
    glyphset::drawmasked(glyph, mask.fromclip(surface(context())));
  }
};

}  // namespace tempera
