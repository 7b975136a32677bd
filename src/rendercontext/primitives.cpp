#include "rendercontext/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/checks.h"
#include "util/colour.h"

namespace tempera {
namespace {

void requiremode(int32_t mode) {
  if (!isblendmode(mode)) throw IllegalArgumentException();
}

// Fills boxes with one ink.
class pen {
 public:
  pen(const surface& target, ink with) : target_(target), paint_{.colour = with.colour} {
    requiremode(with.mode);
    const int alpha = alphaof(with.colour);
    if (with.mode == BM_ADDITIVE) {
      kernel_ = activeblits().filladdrgb;
    } else if (with.mode == BM_TRANSPARENT && alpha != 255) {
      kernel_ = activeblits().fillfade;
      paint_.scale = weights(0, 256 - alpha);
      paint_.offset =
          withalpha(maprgb([&](int channel) { return channel * alpha >> 8; }, with.colour), alpha);
    }
  }

  void fill(const box& area) const {
    const box visible = area & target_.clip;
    if (!visible.empty()) kernel_(paint_, target_.region(visible), {});
  }

  void fillrow(interval columns, int64_t row) const { fill({columns, interval::from(row, 1)}); }

 private:
  surface target_;
  paint paint_;
  blitkernel* kernel_ = activeblits().fillcopy;
};

// Calls `visit(run, minor)` for each run of a line's pixels along its major axis, within `limits`.
// `major` and `minor` hold the coordinates of its two ends; the first does not fall.
template <class Visit>
void walkruns(interval major, interval minor, interval limits, Visit visit) {
  constexpr int64_t one = 1 << 16;
  const double gradient = major.empty() ? 0 : double(minor.size() * one) / double(major.size());
  const auto slope = int64_t(std::floor(gradient + 0.5));
  const auto minorat = [&](int64_t position) {
    return (minor.begin * one + one / 2 + (position - major.begin) * slope) >> 16;
  };
  const interval visible = interval{major.begin, major.end + 1} & limits;
  for (interval run{0, visible.begin}; run.end < visible.end;) {
    run = interval::from(run.end, 1);
    while (run.end < visible.end && minorat(run.end) == minorat(run.begin)) ++run.end;
    visit(run, minorat(run.begin));
  }
}

// Calls `visit(box)` for each run of a line that may be inside the clip.
template <class Visit>
void walkline(const segment& ends, const box& clip, Visit visit) {
  interval x{ends.x1, ends.x2};
  interval y{ends.y1, ends.y2};
  if (x.size() + y.size() < 0) {
    x = {x.end, x.begin};
    y = {y.end, y.begin};
  }
  if (x.size() > y.size()) {
    walkruns(x, y, clip.columns, [&](interval run, int64_t row) { visit({run, {row, row + 1}}); });
  } else {
    walkruns(y, x, clip.rows, [&](interval run, int64_t column) {
      visit({{column, column + 1}, run});
    });
  }
}

// The halves of a circle carry two error terms, and the half-width, from row to row. They are not
// mirror images. In each half one of the terms falls one behind on every row after the half's first
// (the circle's top, or its centre row), so a half that the clip cuts starts that far behind: a row
// is as wide however the circle is cut. Each half starts close to its first half-width, since
// stepping there from 0 or from the radius may take a million steps.
struct circle {
  // The greatest half-width whose square, added to `term`, stays within the radius squared.
  int64_t fitting(int64_t term) const { return int64_t(std::sqrt(double(radius * radius - term))); }

  void fillupper(const pen& with, interval rows) const {
    if (rows.empty()) return;
    int64_t distance = y - rows.begin;
    int64_t half = fitting(distance * distance - std::max(distance, radius - distance));
    int64_t q = distance * distance + half * (half - 1);
    int64_t p = q - distance;
    q -= radius - distance;
    for (int64_t row = rows.begin; row < rows.end; ++row) {
      for (; std::min(p, q) <= radius * radius; ++half) {
        p += 2 * half;
        q += 2 * half;
      }
      with.fillrow({x - half + 1, x + half}, row);
      q -= 2 * distance;
      p -= 2 * --distance;
    }
  }

  void filllower(const pen& with, interval rows) const {
    if (rows.empty()) return;
    int64_t distance = rows.begin - y;
    int64_t half = std::min(fitting(distance * (distance - 1) - radius) + 1, radius);
    int64_t p = distance * (distance - 1) + half * (half + 1) - radius * (radius + 1);
    int64_t q = distance * distance + half * (half - 1) - radius * radius - distance;
    for (int64_t row = rows.begin; row < rows.end; ++row, ++distance) {
      while (std::min(p, q) > 0) {
        p -= 2 * half;
        q -= 2 * --half;
      }
      with.fillrow({x - half, x + half + 1}, row);
      p += 2 * distance;
      q += 2 * distance;
    }
  }

  int64_t x;
  int64_t y;
  int64_t radius;
};

blitter stencilkernel(const bytemask& mask, int32_t mode) {
  requiremode(mode);
  if (mode == BM_ADDITIVE) return activeblits().stenciladd;
  const bool opaque = alphaof(mask.colourzero & mask.colournonzero) == 255;
  return mode == BM_REPLACE || opaque ? activeblits().stencilcopy : activeblits().stencilmix;
}

}  // namespace

void fillrect(const rendercontext& context, const rectangle& area, ink with) {
  pen(surface(context), with).fill(area.edges());
}

void hline(const rendercontext& context, int32_t x, int32_t y, int64_t length, ink with) {
  const surface target(context);
  if (target.clip.rows.contains(y)) pen(target, with).fillrow(interval::from(x, length), y);
}

void vline(const rendercontext& context, int32_t x, int32_t y, int64_t length, ink with) {
  const surface target(context);
  if (!target.clip.columns.contains(x)) return;
  pen(target, with).fill({interval::from(x, 1), interval::from(y, length)});
}

void line(const rendercontext& context, const segment& ends, ink with) {
  const auto [x1, y1, x2, y2] = ends;
  if (y1 == y2) return hline(context, std::min(x1, x2), y1, std::abs(int64_t(x2) - x1) + 1, with);
  if (x1 == x2) return vline(context, x1, std::min(y1, y2), std::abs(int64_t(y2) - y1) + 1, with);
  const surface target(context);
  const pen stroke(target, with);
  walkline(ends, target.clip, [&](const box& run) { stroke.fill(run); });
}

void linemasked(const rendercontext& context, const segment& ends, ink with,
                const placedmask& mask) {
  const surface target(context);
  const pen stroke(target, with);
  walkline(ends, target.clip, [&](const box& run) {
    mask.eachspan(run, [&](const box& span) { stroke.fill(span); });
  });
}

void fillcircle(const rendercontext& context, int32_t x, int32_t y, int32_t radius, ink with) {
  const surface target(context);
  const pen stroke(target, with);
  const circle shape{x, y, std::abs(int64_t(radius))};
  if (shape.radius > maxradius) return;
  shape.fillupper(stroke, interval{y - shape.radius, y} & target.clip.rows);
  shape.filllower(stroke, interval{y, y + shape.radius + 1} & target.clip.rows);
}

void fillspanmask(const rendercontext& context, uint32_t colour, const placedmask& mask) {
  const surface target(context);
  const pen stroke(target, {colour, BM_REPLACE});
  mask.eachspan(target.clip, [&](const box& span) { stroke.fill(span); });
}

void drawmaskscaled(const rendercontext& context, const rectangle& area, const bytemask& mask,
                    int32_t mode) {
  if (area.edges().empty()) return;
  requirerange("mask width", mask.width, 1, std::ssize(mask.bytes));
  const surface target(context);
  const box visible = area.edges() & target.clip;
  if (visible.empty()) return;

  const scaledaxis u{visible.columns.begin - area.x, mask.width, area.width};
  const scaledaxis v{visible.rows.begin - area.y, std::ssize(mask.bytes) / mask.width, area.height};
  const paint colours{
      .texels = mask.bytes.data(), .colour = mask.colournonzero, .background = mask.colourzero};
  brush{stencilkernel(mask, mode), colours, mask.width}.drawscaled(target.region(visible), u, v);
}

}  // namespace tempera
