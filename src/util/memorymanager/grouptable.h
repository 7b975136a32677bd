#pragma once

#include <cstdint>
#include <span>

#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/memorymanager.h"

namespace tempera {

// Item numbers sorted into groups.
struct grouptable {
  struct group {
    int32_t first;
    int32_t count;
  };

  grouptable() = default;

  // Makes room for counts[g] items in group g; the caller fills them in.
  grouptable(std::span<const int32_t> counts, memorymanager& manager)
      : groups(manager.allocatearray<group>(std::ssize(counts))) {
    int32_t sum = 0;
    for (int g = 0; g < groups.count(); ++g) {
      groups[g] = {sum, counts[g]};
      sum += counts[g];
    }
    items = manager.allocatearray<uint16_t>(sum);
  }

  std::span<uint16_t> itemsof(int g) const {
    return items.span().subspan(groups[g].first, groups[g].count);
  }

  allocatedmemory<group> groups;
  allocatedmemory<uint16_t> items;
};

}  // namespace tempera
