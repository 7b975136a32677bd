/*
 * Makes, clears and fills shadow masks, and chooses between an offered mask and a new one.
 */
#include "renderer/shadowmask.h"

#include <algorithm>
#include <cstddef>

#include "rasterizer/walk.h"
#include "runtime/checks.h"

namespace tempera {
namespace {

// The product is taken in 64 bits, as two valid sides can exceed 32 bits together.
int64_t cellcount(const shadowextent& extent) {
  requiresize("shadow width", extent.width);
  requiresize("shadow height", extent.height);
  return int64_t(extent.width) * extent.height;
}

}  // namespace

shadowmask::shadowmask(const resource& maker, const shadowextent& extent)
    : resource(maker),
      extent_(extent),
      cells_(pool().allocatearray<uint8_t>(cellcount(extent), 0)) {}

// Clears the cells beyond the new extent too. A refusal changes nothing.
bool shadowmask::reuse(const shadowextent& extent) {
  if (cellcount(extent) > cells_.count()) return false;
  std::ranges::fill(cells_.span(), 0);
  extent_ = extent;
  return true;
}

int64_t shadowmask::filltriangle(maskcell a, maskcell b, maskcell c) {
  using namespace TEMPERA_WIDTH;
  if (!facesthelight(a, b, c)) return 0;
  const gridcorners corners{{a.column, b.column, c.column}, {a.row, b.row, c.row}};
  const trianglewalk walk(corners, sortcorners(a.row, b.row, c.row));
  constexpr int rowcost = 64;
  int64_t cost = 0;
  // The height bounds the rows in the walk, while columns are clipped here. A row costs 64 plus
  // its clipped cells: 10 cells cost 74, and none cost 64.
  walk.rows(extent_.height, [&](int32_t y, int32_t left, int32_t right) {
    uint8_t* row = cells_.data() + ptrdiff_t(y) * extent_.width;
    left = std::max(left, 0);
    right = std::min(right, extent_.width);
    if (left < right) std::fill(row + left, row + right, 1);
    cost += rowcost + std::max(right - left, 0);
  });
  return cost;
}

// An offered mask that is too small stays untouched.
shadowmask& shadowslot::prepare(const resource& maker, const shadowextent& extent) {
  reused_ = offered_ != nullptr && offered_->reuse(extent);
  return reused_ ? *offered_ : made_.emplace(maker, extent);
}

}  // namespace tempera
