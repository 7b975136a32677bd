#pragma once

#include <cstddef>
#include <cstdint>

#include "canvas/rendertarget.h"
#include "rendercontext/drawregion.h"
#include "util/observer.h"

namespace tempera {

// The clip of whichever render context last bound a target or changed its clip: where triangles go.
class clipwindow {
 public:
  void set(rendertarget* target, int left, int top, int width, int height) {
    target_.observe(target);
    width_ = width;
    height_ = height;
    offset_ = isempty() ? 0 : ptrdiff_t(top) * target->width() + left;
  }

  // 0 without a target, and negative for a clip whose edges have crossed.
  int width() const { return target_.get() == nullptr ? 0 : width_; }

  drawregion region() const {
    if (isempty()) return {};
    return {target_.get()->pixels() + offset_, width_, height_, target_.get()->width()};
  }

 private:
  bool isempty() const { return width() <= 0 || height_ <= 0; }

  observer<rendertarget> target_;
  ptrdiff_t offset_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Not inline: AVX2 kernels include this file, and must not initialise anything at load time.
extern clipwindow drawbuffer;

// Triangles handed to the rasterizer, and models not culled, since Java last asked.
inline uint32_t trianglecount = 0;
inline uint32_t modeldrawcount = 0;

}  // namespace tempera
