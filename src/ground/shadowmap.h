#pragma once

#include <cstdint>

#include "ground/heightgrid.h"
#include "ground/tile.h"
#include "rasterizer/trianglesetup.h"
#include "renderer/shadowmask.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/memorymanager.h"

namespace tempera {

// Counts, modulo 256, the shadows on each cell of a ground. A tile turns its counts into texels
// when it is next drawn, so that a change costs only the additions.
class shadowmap {
 public:
  // Whether a tile is at least one cell wide, and a cell at least one texel.
  static bool canlayout(const heightgrid& grid, int cellshift) {
    return cellshift <= grid.tileshift && (grid.tilesize() >> cellshift) <= texturesize;
  }

  shadowmap(memorymanager& pool, const heightgrid& grid, int cellshift);

  // The mask's origin is measured from `cell`.
  void add(const shadowmask& mask, groundpoint cell) { accumulate(mask, cell, 1); }
  void subtract(const shadowmask& mask, groundpoint cell) { accumulate(mask, cell, -1); }

  // Rebuilds a tile's texels if its counts have changed. The first time, that may allocate.
  void updateshadowtexture(groundpoint at, shadowregion& region);

  shadowpatch patchof(const shadowregion& region) const;

 private:
  void accumulate(const shadowmask& mask, groundpoint cell, int sign);
  void markdirty(groundpoint firstcell, groundpoint lastcell);
  void allocshadowregion(shadowregion& region);
  uint8_t* countsat(groundpoint cell) const;

  memorymanager& pool_;
  const heightgrid& grid_;
  int cellspertile_;
  int64_t columns_;                  // with a border that stays 0, so every cell has neighbours
  allocatedmemory<uint8_t> counts_;  // a row for each z
  allocatedmemory<bool> dirty_;      // for each tile
  shadowregion nextregion_;          // what is left of the latest strip
};

}  // namespace tempera
