#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "canvas/rendertarget.h"
#include "rendercontext/drawregion.h"
#include "rendercontext/rendercontext.h"
#include "util/rectangle.h"

namespace tempera {

// The target and clip of a render context; without a target the clip is empty. It holds only until
// the next allocation from a pool or call into Java.
struct surface {
  explicit surface(const rendercontext& context) {
    const rendertarget* target = context.target();
    if (target == nullptr) return;
    const cliprect& edges = context.clip();
    pixels = target->pixels();
    pitch = target->width();
    clip = {{edges.left, edges.right}, {edges.top, edges.bottom}};
  }

  // The pixels of a box that is inside the clip and not empty.
  drawregion region(const box& visible) const {
    assert(!visible.empty() && clip.columns.contains(visible.columns.end - 1) &&
           clip.rows.contains(visible.rows.end - 1));
    return {pixels + ptrdiff_t(visible.rows.begin * pitch + visible.columns.begin),
            int(visible.columns.size()), int(visible.rows.size()), pitch};
  }

  uint32_t* pixels = nullptr;
  ptrdiff_t pitch = 0;
  box clip;
};

}  // namespace tempera
