#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "runtime/checks.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/memorymanager.h"

namespace tempera {

// How many entries a palette needs for these indices.
inline int entriesfor(std::span<const uint8_t> indices) {
  return indices.empty() ? 0 : *std::ranges::max_element(indices) + 1;
}

// A copy of a palette, filled up to `entries` with the colour 0, so that no draw tests an index.
inline allocatedmemory<uint32_t> copypalette(memorymanager& pool,
                                             const optionalspan<uint32_t>& palette, int entries) {
  const std::span<const uint32_t> colours = palette.value_or(std::span<const uint32_t>());
  auto copy = pool.allocatearray<uint32_t>(std::max<int64_t>(std::ssize(colours), entries), 0);
  std::ranges::copy(colours, copy.data());
  return copy;
}

}  // namespace tempera
