#pragma once

#include <cstdint>

namespace tempera {

// The client's side of a render context. Any of these may call the library again: allocate, free,
// and bind another target or camera.
class contexthost {
 public:
  virtual ~contexthost() = default;

  // The client answers by storing the texture, or its description, in the cache.
  virtual bool requesttexture(uint16_t id) = 0;
  virtual bool requesttextureinfo(uint16_t id) = 0;

  // A pool is about to grow.
  virtual void releasememory() = 0;
};

}  // namespace tempera
