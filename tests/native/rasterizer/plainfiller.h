#pragma once

#include <cstdint>
#include <string_view>

#include "rasterizer/trianglesetup.h"
#include "rendercontext/drawbuffer.h"

namespace tempera {

// What the filler of that name must draw, worked out a pixel and a channel at a time, with the
// stages read from the name. It shares no code with the fillers, and takes only corners whose
// coordinates and their differences fit 16 bits.
void plainfill(std::string_view name, const trianglesetup& setup, const drawregion& region);

}  // namespace tempera
