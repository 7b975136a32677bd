#pragma once

#include <array>
#include <cstdint>

#include "matrix/batch.h"
#include "rasterizer/trianglesetup.h"
#include "rendercontext/rendercontext.h"
#include "rendercontext/resource.h"
#include "renderer/depthsort.h"
#include "renderer/particles.h"
#include "runtime/exception.h"
#include "util/memorymanager/scalararray.h"

namespace tempera {

// The depth sort numbers faces and then particles in 16 bits.
inline constexpr int maxfacecapacity = (1 << 16) - maxparticles;

struct linesegment {
  int32_t x0;
  int32_t y0;
  int32_t x1;
  int32_t y1;
};

// The scratch space of 3D drawing, allocated once so that a draw allocates nothing. None of it
// means anything from one draw to the next.
class renderer : public resource {
 public:
  static constexpr const char* noun = "renderer";

  renderer(rendercontext& context, int32_t faces, int32_t vertices);

  // Two flat triangles. The ends are target coordinates, placed by the clip of `view`.
  void thickline(const rendercontext& view, const linesegment& line, uint32_t colour,
                 int32_t width);

  void requirevertexcapacity(int vertices) const {
    if (vertices > vertexcapacity) throw RuntimeException({"nump invalid"});
  }

  // The most that a drawn model may have.
  const int facecapacity;
  const int vertexcapacity;

  scalararray<projectedvertex> vertexscratch;
  scalararray<int32_t> faceeffects;  // for each face the number of its effect
  scalararray<uint16_t> candidatefaces;
  particleset particles;
  depthsort sort;
  std::array<vector3, maxpointlights> lightpositions;  // in the space of the model being drawn
  trianglesetup setup;
};

}  // namespace tempera
