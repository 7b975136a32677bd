/*
 * Checks a renderer's capacities and sizes its scratch arrays from them.
 */
#include "renderer/renderer.h"

#include "runtime/checks.h"

namespace tempera {
namespace {

int capacity(const char* what, int32_t count, int32_t most) {
  requirerange(what, count, 0, most);
  return count;
}

}  // namespace

// Both capacities are declared before the arrays, so they are checked before any array takes its
// size from them.
renderer::renderer(rendercontext& context, int32_t faces, int32_t vertices)
    : resource(context),
      facecapacity(capacity("face capacity", faces, maxfacecapacity)),
      vertexcapacity(capacity("vertex capacity", vertices, INT32_MAX)),
      vertexscratch(vertexcapacity),
      faceeffects(facecapacity),
      candidatefaces(facecapacity),
      sort(facecapacity + maxparticles) {}

}  // namespace tempera
