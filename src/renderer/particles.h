#pragma once

#include <cstdint>

#include "matrix/batch.h"
#include "rendercontext/rendercontext.h"
#include "renderer/depthsort.h"
#include "runtime/checks.h"
#include "util/memorymanager/scalararray.h"

namespace tempera {

// The most particles or points in one draw.
inline constexpr int maxparticles = 8191;

// Particles as Java passes them; k.java tells what the values mean. Nothing in it is trusted.
struct particlearrays {
  int32_t count = 0;
  optionalspan<int32_t> positions{};
  optionalspan<uint32_t> colours{};
  optionalspan<int32_t> sizes{};
  optionalspan<uint16_t> textureids{};
};

// The particles or points of one draw. They are copies, since drawing calls Java for textures and
// so cannot hold on to its arrays.
class particleset {
 public:
  void load(const particlearrays& arrays);

  // For the particles just loaded, when they are to be sorted among faces.
  void loadpriorities(const optionalspan<uint8_t>& priorities);

  // Places the particles in the target of `view`, and widens `depths` by them.
  void project(const rendercontext& view, depthrange& depths);

  // Widens `depths` by every particle that `project` placed.
  void widen(depthrange& depths) const;

  // Particle i becomes item `firstitem` + i, unless it lies before the near distance.
  void insertinto(depthsort& sort, int firstitem, float near) const;

  void drawparticle(rendercontext& context, int index) const;

  // Draws, in their own order, those whose centres `view` can see.
  void drawpoints(rendercontext& context, const rendercontext& view);

 private:
  struct particle {
    uint32_t colour;
    int32_t size;
    uint16_t textureid;
    uint8_t priority;
  };

  int count_ = 0;
  scalararray<particle> particles_{maxparticles};
  scalararray<int32_t> positions_{int64_t(3) * maxparticles};
  scalararray<transformedvertex> projectedpoints_{maxparticles};
};

}  // namespace tempera
