/*
 * Joins several models into one by adding up their sizes, lighting the parts and copying their
 * arrays one part after another. The totals decide which optional arrays the result gets, and the
 * limits are checked before anything is lit or allocated. A cursor carries the next free places
 * from part to part, while face and vertex numbers are shifted to match. The lit colours are
 * copied but not the colours they were made from, so the result keeps the light its parts had.
 */
#include "model/merge.h"

#include <algorithm>
#include <cstdint>

#include "model/lighting.h"
#include "renderer/depthsort.h"

namespace tempera {
namespace {

// What the parts add up to, and which optional arrays they call for.
struct totals {
  // The sums have 64 bits so that they can be checked before they are narrowed to int.
  void add(const model& part) {
    vertices += part.vertexcount;
    drawnvertices += part.drawnvertexcount;
    faces += part.facecount;
    texturedfaces += part.texturedfacecount;
    effects += part.effects.count();
    transparencies |= !part.transparencies.isnull();
    rendertypes |= !part.rendertypes.isnull();

    // Leading parts without any priority take that of the first that has one.
    const bool perface = !part.facepriorities.isnull();
    if (!perface && modelpriority == nopriority) modelpriority = part.modelpriority;
    // Parts of priority 3, 3 and 5 set this at the third. A part with priorities of its own sets
    // it at once.
    priorities |= perface || modelpriority != part.modelpriority;
  }

  int64_t vertices = 0;
  int64_t drawnvertices = 0;
  int64_t faces = 0;
  int64_t texturedfaces = 0;
  int64_t effects = 0;
  bool transparencies = false;
  bool rendertypes = false;
  bool priorities = false;
  uint8_t modelpriority = nopriority;
};

// Where the next part's items go. All textured faces come before the untextured ones.
struct cursor {
  // untexturedface has to start at the total of textured faces. With parts of 2 textured faces out
  // of 5 and 3 out of 4, the first part fills 0 to 1 and 5 to 7, the second 2 to 4 and 8.
  int vertex = 0;
  int texturedface = 0;
  int untexturedface = 0;
  int effect = 0;
};

template <class... T>
void allocate(memorymanager& pool, int64_t count, allocatedmemory<T>&... arrays) {
  ((arrays = pool.allocatearray<T>(count)), ...);
}

void allocatearrays(model& whole, const totals& total) {
  memorymanager& pool = whole.pool();
  whole.vertexcount = int(total.vertices);
  whole.drawnvertexcount = int(total.drawnvertices);
  whole.facecount = int(total.faces);
  whole.texturedfacecount = int(total.texturedfaces);

  // The other vertices count against the renderer's capacity, but no draw reads them.
  allocate(pool, total.drawnvertices, whole.positions);
  allocate(pool, total.faces, whole.facea, whole.faceb, whole.facec, whole.litcolours);
  if (total.priorities) allocate(pool, total.faces, whole.facepriorities);
  if (total.transparencies) allocate(pool, total.faces, whole.transparencies);
  if (total.rendertypes) allocate(pool, total.faces, whole.rendertypes);
  if (total.effects > 0) allocate(pool, total.effects, whole.effects, whole.effectparams);
  if (total.texturedfaces > 0) {
    auto& [a, b, c] = whole.texcoords;
    allocate(pool, total.texturedfaces, whole.texids, a, b, c);
  }
}

// Gives a priority even to a part that has none for its faces: the model's own if it is in range,
// otherwise firstinterleaved.
uint8_t priorityof(const model& part, int face) {
  if (!part.facepriorities.isnull()) return part.facepriorities[face];
  return part.modelpriority < prioritycount ? part.modelpriority : firstinterleaved;
}

void copyface(model& whole, int to, const model& part, int from, int firstvertex) {
  // The sum fits 16 bits because merge allows at most 65536 drawn vertices, the last of which is
  // number 65535.
  whole.facea[to] = uint16_t(firstvertex + part.facea[from]);
  whole.faceb[to] = uint16_t(firstvertex + part.faceb[from]);
  whole.facec[to] = uint16_t(firstvertex + part.facec[from]);
  whole.litcolours[to] = part.litcolours[from];
  if (!whole.facepriorities.isnull()) whole.facepriorities[to] = priorityof(part, from);
  // The test is on the whole, as a part may lack the array that another part called for. The
  // accessor is asked instead of the part's array for that reason.
  if (!whole.transparencies.isnull()) whole.transparencies[to] = part.transparencyof(from);
  if (!whole.rendertypes.isnull()) whole.rendertypes[to] = part.rendertypeof(from);
  if (from >= part.texturedfacecount) return;
  whole.texids[to] = part.texids[from];
  for (int i = 0; i < 3; ++i) whole.texcoords[i][to] = part.texcoords[i][from];
}

void append(model& whole, const model& part, cursor& next) {
  const int textured = part.texturedfacecount;
  // Keeps the order within each group. It reads the cursor by reference, so the face places may
  // only move on after the last use below.
  const auto renumber = [&](int face) {
    return face < textured ? next.texturedface + face : next.untexturedface + (face - textured);
  };
  for (int face = 0; face < part.facecount; ++face) {
    copyface(whole, renumber(face), part, face, next.vertex);
  }
  for (int i = 0; i < part.effects.count(); ++i, ++next.effect) {
    whole.effects[next.effect] = part.effects[i];
    // The copied effect still has the part's face number and would sit on another part's face.
    whole.effects[next.effect].face = uint16_t(renumber(part.effects[i].face));
    whole.effectparams[next.effect] = part.effectparams[i];
  }
  std::ranges::copy(part.drawnvertices(), whole.positions.data() + next.vertex);
  // Advances by the drawn vertices alone, as no others were copied.
  next.vertex += part.drawnvertexcount;
  next.texturedface += textured;
  next.untexturedface += part.facecount - textured;
}

}  // namespace

model merge(rendercontext& context, std::span<model* const> parts) {
  totals total;
  for (const model* part : parts) total.add(*part);

  // Face and corner numbers have 16 bits.
  if (total.faces > UINT16_MAX) throw RuntimeException({"numf invalid"});
  // Vertex numbers start at 0, so 65536 drawn vertices still fit. The full count only has to fit
  // an int.
  if (total.drawnvertices > UINT16_MAX + 1 || total.vertices > INT32_MAX) {
    throw RuntimeException({"nump invalid"});
  }

  // copyface reads the lit colours of each part, so all must be lit by now. This can use up a
  // part's source colours.
  for (model* part : parts) ensurelit(*part);
  // There must be at least one part. The last one's pool holds the result, or the context's if
  // that part has none.
  const model& last = *parts.back();
  model whole(context, last.haspool() ? &last.pool() : &context.attachedpool());
  allocatearrays(whole, total);
  cursor next{.untexturedface = whole.texturedfacecount};
  for (const model* part : parts) append(whole, *part, next);
  return whole;
}

}  // namespace tempera
