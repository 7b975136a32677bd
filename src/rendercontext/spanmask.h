#pragma once

#include <algorithm>
#include <cstdint>

#include "rendercontext/memorypool.h"
#include "rendercontext/surface.h"
#include "runtime/checks.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/memorymanager.h"
#include "util/observer.h"

namespace tempera {

// A shape of one span in each row. It serves any render context.
class spanmask {
 public:
  static constexpr const char* noun = "span mask";

  spanmask(memorymanager& pool, const optionalspan<int32_t>& rowstarts,
           const optionalspan<int32_t>& rowlengths)
      : pool_(&pool),
        rowstarts_(pool.copyarray(rowstarts)),
        rowlengths_(pool.copyarray(rowlengths)) {}

  void requirelive() const {
    pool_.require(memorypool::noun);
    if (pool_.get() != nullptr) pool_.get()->requireunreleased();
  }

  int rowcount() const { return std::min(rowstarts_.count(), rowlengths_.count()); }
  interval span(int row) const { return interval::from(rowstarts_[row], rowlengths_[row]); }

 private:
  observer<memorymanager> pool_;
  allocatedmemory<int32_t> rowstarts_;
  allocatedmemory<int32_t> rowlengths_;
};

// A mask with its origin at a pixel of the target.
struct placedmask {
  interval rows() const { return interval::from(y, mask.rowcount()); }

  // `row` must be one of rows().
  interval columns(int64_t row) const {
    const interval span = mask.span(int(row - y));
    return {x + span.begin, x + span.end};
  }

  // Some draws measure the mask's x from the left edge of the clip.
  placedmask fromclip(const surface& target) const {
    return {mask, x + target.clip.columns.begin, y};
  }

  // Calls `visit(box)` for the part of each span that is inside `area`, from the top down.
  template <class Visit>
  void eachspan(const box& area, Visit visit) const {
    const interval covered = rows() & area.rows;
    for (int64_t row = covered.begin; row < covered.end; ++row) {
      const box span{columns(row) & area.columns, interval::from(row, 1)};
      if (!span.empty()) visit(span);
    }
  }

  const spanmask& mask;
  int64_t x;
  int64_t y;
};

}  // namespace tempera
