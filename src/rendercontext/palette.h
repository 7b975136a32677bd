#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "runtime/checks.h"
#include "util/bytes.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/memorymanager.h"
#include "util/memorymanager/scalararray.h"

namespace tempera {

// Colours for byte indices. An index without an entry has the colour 0.
class palette {
 public:
  palette() = default;
  palette(memorymanager& pool, const optionalspan<uint32_t>& colours)
      : colours_(pool.copyarray(colours)) {}

  // Sees to it that `entries()` reaches these indices, so that no draw has to test one.
  void cover(std::span<const uint8_t> indices) {
    const auto lacksentry = [&](uint8_t index) { return index >= colours_.count(); };
    if (ispadded() || std::ranges::none_of(indices, lacksentry)) return;
    padded_ = scalararray<uint32_t>(UINT8_MAX + 1);
    copyelements(colours_.span(), padded_.data());
  }

  // They move like any allocatedmemory.
  const uint32_t* entries() const { return ispadded() ? padded_.data() : colours_.data(); }

 private:
  bool ispadded() const { return padded_.count() > 0; }

  allocatedmemory<uint32_t> colours_;
  scalararray<uint32_t> padded_;  // outside the pool, whose bytes the client counts
};

}  // namespace tempera
