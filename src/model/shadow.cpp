#include "model/shadow.h"

#include <cstdint>

#include "model/lighting.h"
#include "util/arithmetic.h"

namespace tempera {
namespace {

// The light's projection along x, or along z.
struct shadowaxis {
  int32_t cellof(wrapping coordinate, wrapping y) const {
    return int32_t((coordinate - (y * shear >> 8)) >> cellshift);
  }
  int32_t firstcell(int least, const modelbounds& box) const {
    return cellof(least, shear > 0 ? box.maxy : box.miny);
  }
  int32_t lastcell(int most, const modelbounds& box) const {
    return cellof(most, shear > 0 ? box.miny : box.maxy);
  }

  int32_t shear;
  int cellshift;
};

bool fitsmask(int32_t cells) { return cells > 0 && cells <= INT16_MAX; }

void fillshadow(const model& mesh, shadowmask& mask, shadowaxis alongx, shadowaxis alongz) {
  const auto cellof = [&](int vertex) {
    const auto [x, y, z] = trunctoint(mesh.positions[vertex].xyz());
    return maskcell{int16_t(int64_t(alongx.cellof(x, y)) - mask.extent().originx),
                    int16_t(int64_t(alongz.cellof(z, y)) - mask.extent().originz)};
  };
  for (int face = 0; face < mesh.facecount; ++face) {
    if (mesh.isinvisible(face)) continue;
    mask.filltriangle(cellof(mesh.facea[face]), cellof(mesh.faceb[face]), cellof(mesh.facec[face]));
  }
}

}  // namespace

void getshadow(model& mesh, shadowslot& slot) {
  if ((mesh.functionmask & FM_GETSHADOW) == 0) {
    throw IllegalStateException({"Can't getshadow if functionmask does not contain FM_GETSHADOW"});
  }
  if (mesh.facecount == 0) return;
  const modelbounds& box = ensurebounds(mesh);
  const rendercontext& context = mesh.context();
  const shadowaxis alongx{context.shadowshearx, context.shadowcellshift};
  const shadowaxis alongz{context.shadowshearz, context.shadowcellshift};
  shadowextent extent{alongx.firstcell(box.minx, box), alongz.firstcell(box.minz, box)};
  extent.width = alongx.lastcell(box.maxx, box) - extent.originx + 1;
  extent.height = alongz.lastcell(box.maxz, box) - extent.originz + 1;
  if (!fitsmask(extent.width) || !fitsmask(extent.height)) return;
  fillshadow(mesh, slot.prepare(mesh, extent), alongx, alongz);
}

}  // namespace tempera
