/*
 * Makes a copy of a model that shares the arrays its function mask gives it no need to write. The
 * others are filled from the source into spare arrays of a storage model, which keeps them for
 * later copies. The attributes are walked twice, first to make room and then to fill, and both
 * walks take their counts from foreachattribute. Here and in setfunctionmask a function mask can
 * only lose bits.
 */
#include "model/copy.h"

#include <algorithm>

#include "model/lighting.h"
#include "util/bytes.h"

namespace tempera {
namespace {

constexpr uint32_t writesnormals = FM_NORMALS | FM_MIRROR | FM_ANIMATE_NORMALS;
constexpr int extrafaces = 100;

void requiresubset(const model& mesh, uint32_t mask) {
  // A model with the bits 0110 grants 0010, but 1010 asks for a bit it lacks and raises.
  if ((mask & ~mesh.functionmask) != 0) {
    throw IllegalArgumentException({"Can't re-enable previously disabled functions"});
  }
}

// Calls visit(array, owned, room) for each attribute: the elements that a copy owns, none when it
// shares the array, and how many more to allocate.
template <class Visit>
void foreachattribute(const model& source, const copyoptions& options, Visit visit) {
  const uint32_t mask = options.functionmask;
  const auto attribute = [&](auto array, uint32_t writers, int count, int room = 0) {
    visit(array, (mask & writers) != 0 && !(source.*array).isnull() ? count : 0, room);
  };
  const int faces = source.facecount;
  attribute(&model::positions, FM_POSITION | FM_MIRROR | FM_ANIMATE_VERTICES, source.vertexcount);
  attribute(&model::normals, writesnormals, source.drawnvertexcount);
  attribute(&model::facenormals, writesnormals, faces);
  attribute(&model::fhsl, FM_ANIMATE_COLOUR | FM_RECOLOUR, faces);
  // With FM_RELIGHTCOPY no copy is made, as the lit colours are released afterwards anyway.
  attribute(&model::litcolours, (mask & FM_RELIGHTCOPY) == 0 ? FM_ANIMATE_COLOUR : 0, faces);
  attribute(&model::texids, FM_RETEXTURE, source.texturedfacecount);
  attribute(&model::rendertypes, FM_SHARELIGHT, faces, options.extraroom ? extrafaces : 0);
  attribute(&model::effectparams, FM_ANIMATE_COLOUR | FM_ANIMATE_TRANSPARENCY | FM_ANIMATE_EFFECTS,
            source.effects.count());

  // Owned even when the source has none, so that an opaque model can fade.
  visit(&model::transparencies, (mask & FM_ANIMATE_TRANSPARENCY) != 0 ? faces : 0, 0);
}

template <class T>
void reserve(allocatedmemory<T>& spare, int count, int room, const model& source) {
  // Room is added only when the array has to grow: 500 faces with room for 100 make 600 elements,
  // which later serve a model of 580. Old contents may go, since filled writes over them.
  if (spare.count() < count) spare = source.pool().allocatearray<T>(count + room);
}

template <class T>
const allocatedmemory<T>& filled(allocatedmemory<T>& spare, int count,
                                 const allocatedmemory<T>& source) {
  // Only the transparencies get here without a source; they start at zero.
  if (source.isnull()) {
    fillelements(spare.span().first(size_t(count)), T());
  } else {
    spare.copyfrom(count, source);
  }
  return spare;
}

}  // namespace

void copy(model& source, model& destination, model& storage, const copyoptions& options) {
  const uint32_t mask = options.functionmask;
  requiresubset(source, mask);
  const bool startsunlit = (mask & FM_RELIGHTCOPY) != 0;
  // Lit colours and normals have to exist before the walks, because a null array counts as not
  // owned.
  if (options.prepare && !startsunlit) ensurelit(source);
  if (options.prepare || (mask & writesnormals) != 0) ensurenormals(source);
  foreachattribute(source, options, [&](auto array, int owned, int room) {
    reserve(storage.spare.*array, owned, room, source);
  });

  // Nothing can fail from here on, so the destination never holds parts of two models.
  foreachattribute(source, options, [&](auto array, int owned, int) {
    destination.*array =
        owned == 0 ? source.*array : filled(storage.spare.*array, owned, source.*array);
  });
  // Assigns just the modeltopology part; the members outside it follow one by one.
  static_cast<modeltopology&>(destination) = source;
  if (startsunlit) destination.litcolours.release();
  // The walk does not cover these, so those of an earlier copy would otherwise stay.
  destination.sharednormals.release();
  destination.setpool(source.haspool() ? &source.pool() : nullptr);
  destination.functionmask = mask;
  destination.renderflags = source.renderflags;
  destination.ambient = source.ambient;
  destination.contrast = source.contrast;
  // The positions still equal the source's, so its bounds hold here too.
  destination.boundsvalid = source.boundsvalid;
  destination.bounds = source.bounds;
}

void setfunctionmask(model& mesh, uint32_t mask) {
  requiresubset(mesh, mask);
  // True only when the mesh has FM_SHARELIGHT and the new mask gives it up. Hidden faces become
  // smooth before the lighting, and the mask changes last, so light still sees the old one.
  if ((mesh.functionmask & ~mask & FM_SHARELIGHT) != 0) {
    std::ranges::replace(leading(mesh.rendertypes, mesh.facecount), hiddenface, smoothface);
    light(mesh);
  }
  mesh.functionmask = mask;
}

}  // namespace tempera
