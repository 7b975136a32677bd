#pragma once

#include <cstdint>

#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/memorymanager.h"
#include "util/observer.h"

namespace tempera {

// Packed rows of 32-bit pixels that a render context can draw into. Whoever has bound it is told
// when it goes, and asks for the pixels at every draw, so no stale address is ever kept.
class rendertarget : public observable, private observer<memorymanager> {
 public:
  // Over pixels that outlive it.
  rendertarget(uint32_t* pixels, int width, int height)
      : fixed_(pixels), width_(width), height_(height) {}

  // Owns pixels in a pool, not cleared.
  rendertarget(memorymanager& pool, int32_t width, int32_t height)
      : observer(&pool), width_(width), height_(height) {
    requiresize("width", width);
    requiresize("height", height);
    pooled_ = pool.allocatearray<uint32_t>(int64_t(width) * height);
  }

  // Pooled pixels move like any allocatedmemory.
  uint32_t* pixels() const { return fixed_ != nullptr ? fixed_ : pooled_.data(); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void gone() override { dismissobservers(); }
  void emptied() override { dismissobservers(); }

  uint32_t* fixed_ = nullptr;
  allocatedmemory<uint32_t> pooled_;
  int width_;
  int height_;
};

}  // namespace tempera
