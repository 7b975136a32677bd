/*
 * Turns a model's box into a range of ground cells, has the slot prepare a mask of that extent,
 * and fills it face by face. The same two axes serve for the range and for the vertices, so both
 * fall on one grid. The slot is not touched when getshadow returns early or throws.
 */
#include "model/shadow.h"

#include <cstdint>

#include "model/lighting.h"

namespace tempera {
namespace {

struct cellrange {
  bool fitsmask() const { return count > 0 && count <= INT16_MAX; }

  int32_t first;
  int32_t count;
};

// The cells that a box shades, given its sides along the axis.
cellrange shadedcells(shadowaxis along, int least, int most, const modelbounds& box) {
  // The sign of the shear decides which end of the box's height reaches furthest each way. Both
  // end cells count: 3 to 7 makes 5.
  const int32_t first = along.cellof(least, along.shear > 0 ? box.maxy : box.miny);
  return {first, along.cellof(most, along.shear > 0 ? box.miny : box.maxy) - first + 1};
}

void fillshadow(const model& mesh, shadowmask& mask, shadowaxis alongx, shadowaxis alongz) {
  const auto cellof = [&](int vertex) {
    const auto [x, y, z] = trunctoint(mesh.positions[vertex].xyz());
    return maskcell{int16_t(int64_t(alongx.cellof(x, y)) - mask.extent().originx),
                    int16_t(int64_t(alongz.cellof(z, y)) - mask.extent().originz)};
  };
  // Tested before each face, so the last one filled may carry the sum past the limit.
  int64_t work = 0;
  for (int face = 0; face < mesh.facecount && work < maxshadowwork; ++face) {
    if (mesh.isinvisible(face)) continue;
    // A face shades the ground whichever side it turns to the light: a panel or a canopy has no
    // other face to do it.
    const maskcell a = cellof(mesh.facea[face]);
    const maskcell b = cellof(mesh.faceb[face]);
    const maskcell c = cellof(mesh.facec[face]);
    // Exchanging two corners reverses the winding, so a face turned away is filled like one that
    // faces the light.
    work += shadowmask::facesthelight(a, b, c) ? mask.filltriangle(a, b, c)
                                               : mask.filltriangle(a, c, b);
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
  const cellrange x = shadedcells(alongx, box.minx, box.maxx, box);
  const cellrange z = shadedcells(alongz, box.minz, box.maxz, box);
  // fitsmask has to come first: it holds each count to 32767, so that the product cannot overflow
  // an int32_t.
  if (!x.fitsmask() || !z.fitsmask() || x.count * z.count > maxshadowwork) return;
  fillshadow(mesh, slot.prepare(mesh, {x.first, z.first, x.count, z.count}), alongx, alongz);
}

}  // namespace tempera
