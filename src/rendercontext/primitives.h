#pragma once

#include <cstdint>
#include <span>

#include "rendercontext/brush.h"
#include "rendercontext/rendercontext.h"
#include "rendercontext/spanmask.h"
#include "util/rectangle.h"

// Flat shapes in target coordinates, cut to the clip. A blend mode that is none of the three raises
// IllegalArgumentException: always, unless a function says otherwise.
namespace tempera {

struct ink {
  uint32_t colour;
  int32_t mode;
};

// Both ends are drawn.
struct segment {
  int32_t x1;
  int32_t y1;
  int32_t x2;
  int32_t y2;
};

// Rows of bytes, each of which chooses one of two colours.
struct bytemask {
  std::span<const uint8_t> bytes;
  int32_t width;
  uint32_t colourzero;
  uint32_t colournonzero;
};

void fillrect(const rendercontext& context, const rectangle& area, ink with);

// These test the mode only when their row, or column, is one of the clip's.
void hline(const rendercontext& context, int32_t x, int32_t y, int64_t length, ink with);
void vline(const rendercontext& context, int32_t x, int32_t y, int64_t length, ink with);

// Tests the mode of a horizontal or vertical line as hline or vline does.
void line(const rendercontext& context, const segment& ends, ink with);
void linemasked(const rendercontext& context, const segment& ends, ink with,
                const placedmask& mask);

// The sign of the radius is ignored. Beyond `maxradius` nothing is drawn.
inline constexpr int32_t maxradius = 1 << 20;
void fillcircle(const rendercontext& context, int32_t x, int32_t y, int32_t radius, ink with);

void fillspanmask(const rendercontext& context, uint32_t colour, const placedmask& mask);

// Stretches the mask over the area. Tests the mode only when something is visible.
void drawmaskscaled(const rendercontext& context, const rectangle& area, const bytemask& mask,
                    int32_t mode);

}  // namespace tempera
