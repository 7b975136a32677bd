#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "canvas/rendertarget.h"
#include "matrix/matrix.h"
#include "rendercontext/memorypool.h"
#include "rendercontext/rendercontext.h"

namespace tempera {

// A client whose callbacks a test sets.
struct scriptedhost final : contexthost {
  bool requesttexture(uint16_t id) override { return ontexture(id); }
  bool requesttextureinfo(uint16_t id) override { return oninfo(id); }
  void releasememory() override { onlowmemory(); }

  std::function<bool(uint16_t)> ontexture = [](uint16_t) { return false; };
  std::function<bool(uint16_t)> oninfo = [](uint16_t) { return false; };
  std::function<void()> onlowmemory = [] {};
};

// A context ready to draw: a black target, a pool, a texture cache and a camera at the origin.
struct stage {
  explicit stage(int width = 64, int height = 48)
      : pixels(size_t(width) * height), target(pixels.data(), width, height) {
    context.settarget(&target);
    context.setcamera(camera);
    context.attachpool(pool);
  }

  uint32_t& at(int x, int y) { return pixels[size_t(y) * target.width() + x]; }

  std::vector<uint32_t> pixels;
  rendertarget target;
  rendercontext context{std::make_unique<scriptedhost>(), true};
  scriptedhost& host = static_cast<scriptedhost&>(context.host());
  memorypool pool{context, 1 << 16};
  matrixobject camera;
};

}  // namespace tempera
