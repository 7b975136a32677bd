#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "rendercontext/contexthost.h"
#include "rendercontext/texture.h"
#include "util/intrusivelist.h"

namespace tempera {

// The most recently used textures and, apart from them, descriptions. A lookup that misses calls
// the client, which may move every pooled array. What it returns stays valid memory as long as the
// cache does, though a later lookup may fill it with another texture.
class texturecache {
 public:
  static constexpr int slotcount = 200;

  explicit texturecache(contexthost& host);

  // Null for `notexture`, and when the client does not supply it.
  const texturerecord* get(uint16_t id);
  const textureinfo* getinfo(uint16_t id);

  // Each takes the slot that already holds `id`, else the least recently used one, and makes it
  // the most recently used. `image` is 128 packed rows of 128 texels.
  void store(uint16_t id, const textureinfo& info, std::span<const uint32_t> image);
  void storeinfo(uint16_t id, const textureinfo& info);

  // Scrolls the textures that were looked up since the previous call. `time` is in milliseconds.
  void animate(int32_t time);

 private:
  template <class Value>
  class slottable {
   public:
    slottable();

    bool contains(uint16_t id) const { return map_[id] != noslot; }

    // Marks the value as the most recently used; null when there is none.
    Value* use(uint16_t id);

    // Gives `id` its own slot, or else the least recently used one, and marks it as used.
    Value& claim(uint16_t id);

    Value& operator[](int slot) { return slots_[slot].value; }

   private:
    static constexpr uint8_t noslot = 255;

    struct slot : listnode {
      uint16_t id = notexture;
      Value value{};
    };

    std::array<uint8_t, 1 << 16> map_;
    std::array<slot, slotcount> slots_;
    intrusivelist<slot> byuse_;  // least recent first
  };

  contexthost& host_;
  std::unique_ptr<uint32_t[]> atlas_;
  slottable<texturerecord> records_;
  slottable<textureinfo> infos_;
};

}  // namespace tempera
