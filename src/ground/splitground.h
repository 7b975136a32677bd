#pragma once

#include "ground/heightgrid.h"
#include "ground/tile.h"
#include "util/memorymanager/memorymanager.h"

namespace tempera {

// Prepares a tile for a light that covers one side of a diagonal: cuts the triangles that cross it,
// unless the tile was split before or would get too many vertices, and gives each its sideclass.
void splitground(tile& target, diagonal line, const heightgrid& heights, groundpoint at,
                 memorymanager& pool);

}  // namespace tempera
