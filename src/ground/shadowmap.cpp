/*
 * Keeps a count of shadows for each cell and turns the counts into texels on demand. accumulate
 * clips a mask to the map, adds or subtracts its cells and marks the tiles that hold them as
 * dirty; updateshadowtexture later rebuilds the texels of a dirty tile. The layout must be one
 * that canlayout accepts, or a tile could have no cells and markdirty would divide by zero.
 */
#include "ground/shadowmap.h"

#include <algorithm>
#include <cstddef>

#include "util/arithmetic.h"

namespace tempera {
namespace {

// A texel loses this much, of 255, for its own cell and for each of the four next to it.
constexpr int darkening = 9;

// Where a run of mask cells that starts at map cell `start` meets a map of `size` cells.
struct overlap {
  // A start of -2, length 5 and size 10 give first 0, count 3 and skipped 2. A run wholly outside
  // gets a count of 0.
  overlap(int64_t start, int32_t length, int32_t size)
      : first(int32_t(std::clamp<int64_t>(start, 0, size))),
        count(int32_t(std::clamp<int64_t>(start + length, 0, size)) - first),
        skipped(first - start) {}

  int32_t last() const { return first + count - 1; }

  int32_t first;
  int32_t count;
  int64_t skipped;  // mask cells before the first
};

}  // namespace

shadowmap::shadowmap(memorymanager& pool, const heightgrid& grid, int cellshift)
    : pool_(pool),
      grid_(grid),
      cellspertile_(grid.tilesize() >> cellshift),
      columns_(int64_t(grid.width) * cellspertile_ + 2),
      counts_(
          pool.allocatearray<uint8_t>(columns_ * (int64_t(grid.height) * cellspertile_ + 2), 0)),
      dirty_(pool.allocatearray<bool>(int64_t(grid.width) * grid.height, false)) {}

// Takes cells from -1 up to one past the last, since the border adds one on each side.
uint8_t* shadowmap::countsat(groundpoint cell) const {
  return &counts_[int((cell.z + 1) * columns_ + cell.x + 1)];
}

void shadowmap::accumulate(const shadowmask& mask, groundpoint cell, int sign) {
  const shadowextent& extent = mask.extent();
  const overlap x(int64_t(cell.x) + extent.originx, extent.width, grid_.width * cellspertile_);
  const overlap z(int64_t(cell.z) + extent.originz, extent.height, grid_.height * cellspertile_);
  if (x.count == 0 || z.count == 0) return;
  for (int row = 0; row < z.count; ++row) {
    const uint8_t* cells = &mask.cells()[int((z.skipped + row) * extent.width + x.skipped)];
    uint8_t* counts = countsat({x.first, z.first + row});
    // Arithmetic modulo 256 lets a subtraction undo the same addition exactly, even after a wrap.
    for (int i = 0; i < x.count; ++i) counts[i] += sign * cells[i];
  }
  markdirty({x.first, z.first}, {x.last(), z.last()});
}

void shadowmap::markdirty(groundpoint firstcell, groundpoint lastcell) {
  for (int x = firstcell.x / cellspertile_; x <= lastcell.x / cellspertile_; ++x) {
    for (int z = firstcell.z / cellspertile_; z <= lastcell.z / cellspertile_; ++z) {
      dirty_[grid_.tileindex({x, z})] = true;
    }
  }
}

// Regions lie side by side in strips, since the fillers take rows of a fixed pitch.
void shadowmap::allocshadowregion(shadowregion& region) {
  if (nextregion_.shadowblock.isnull()) {
    nextregion_ = {pool_.allocatearray<uint8_t>(int64_t(cellspertile_) * shadowpatch::pitch, 0)};
  }
  region = nextregion_;
  nextregion_.shadowoffset += cellspertile_;
  // The offset has to meet the pitch exactly, so the cell count, a power of two, must divide it.
  if (nextregion_.shadowoffset == shadowpatch::pitch) nextregion_.shadowblock.release();
}

void shadowmap::updateshadowtexture(groundpoint at, shadowregion& region) {
  if (!dirty_[grid_.tileindex(at)]) return;
  // A tile that has never been marked dirty does not get here, so it takes no memory.
  if (region.shadowblock.isnull()) allocshadowregion(region);
  dirty_[grid_.tileindex(at)] = false;
  const int size = cellspertile_;
  const auto pitch = ptrdiff_t(columns_);
  for (int row = 0; row < size; ++row) {
    const uint8_t* count = countsat({at.x * size, at.z * size + row});
    uint8_t* texels = &region.shadowblock[region.shadowoffset + row * shadowpatch::pitch];
    for (int i = 0; i < size; ++i, ++count) {
      // Only zero or not matters here: a lone shadowed cell gives 246, one with four shadowed
      // neighbours 210.
      const int shadowed = (count[0] != 0) + (count[-1] != 0) + (count[1] != 0) +
                           (count[-pitch] != 0) + (count[pitch] != 0);
      texels[i] = uint8_t(255 - darkening * shadowed);
    }
  }
}

shadowpatch shadowmap::patchof(const shadowregion& region) const {
  // Log2 of the texture texels to a cell: 128 texels over 32 cells would give 2.
  return {region.shadowblock.span().subspan(region.shadowoffset),
          unsigned(floorlog2(texturesize) - floorlog2(cellspertile_))};
}

}  // namespace tempera
