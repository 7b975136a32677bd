#include <algorithm>

#include "renderer/fillerchoice.h"
#include "renderer/renderer.h"
#include "util/arithmetic.h"

namespace tempera {

void renderer::thickline(const rendercontext& view, const linesegment& line, uint32_t colour,
                         int32_t width) {
  const wrapping dx = wrapping(line.x1) - line.x0;
  const wrapping dy = wrapping(line.y1) - line.y0;
  const wrapping length = std::max({dx, -dx, dy, -dy});
  if (length == 0) return;

  // The direction in 16.16, with its larger component 1, and across it the whole width, pointing
  // toward smaller x or y whichever way the line runs.
  const wrapping ux = (dx << 16) / length;
  const wrapping uy = (dy << 16) / length;
  const wrapping sidex = (uy > ux ? -uy : uy) * width;
  const wrapping sidey = (uy > ux ? ux : -ux) * width;

  // The end pixel is included.
  const wrapping startx = wrapping(line.x0) - view.clip().left;
  const wrapping starty = wrapping(line.y0) - view.clip().top;
  const wrapping endx = startx + dx + (ux >> 16);
  const wrapping endy = starty + dy + (uy >> 16);

  const auto corner = [&](wrapping x, wrapping y) {
    return trianglecorner{.x = float(int32_t(x)), .y = float(int32_t(y)), .colour = colour};
  };
  const auto nearside = [&](wrapping x, wrapping y) {
    return corner(x + (sidex >> 17), y + (sidey >> 17));
  };
  const auto farside = [&](wrapping x, wrapping y) {
    return corner(x - ((sidex + 1) >> 17), y - ((sidey + 1) >> 17));
  };
  setup.corners = {nearside(startx, starty), farside(startx, starty), farside(endx, endy)};
  dispatch(fillers().flattriangle, setup);
  setup.corners = {nearside(startx, starty), farside(endx, endy), nearside(endx, endy)};
  dispatch(fillers().flattriangle, setup);
}

}  // namespace tempera
