/*
 * Turns a description from Java into a model, checking lengths, ranges and indices on the way.
 * Face numbers tie the steps together: renumberfaces gives each face it keeps a number in the
 * model, textured faces first, and buildeffects may add more at the end. Only then is the face
 * count final, so the steps that size or fill face arrays come after both. Label groups are made
 * just for the kinds of item that the function mask lets animate. A check that fails raises out of
 * build, so the caller gets no half-built model.
 */
#include "model/build.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "model/mapping.h"
#include "rendercontext/hsltorgb.h"
#include "renderer/depthsort.h"
#include "util/colour.h"

namespace tempera {
namespace {

constexpr int maxlabel = 255;
constexpr int effectvalues = 7;  // for each effect, not counting its label

struct labelleditem {
  int32_t label;  // negative for none
  uint16_t item;
};

// A counting sort by label: one pass finds the size of each group, a second puts the items in
// place. Labels 0, 2, 0 for items 5, 6, 7 give the counts 2, 0, 1 and so the groups {5, 7}, {} and
// {6}. The items of a group keep the order they came in.
grouptable buildgroups(memorymanager& pool, std::vector<labelleditem> items) {
  std::erase_if(items, [](labelleditem entry) { return entry.label < 0; });
  // Starts with one count, so the table has a group 0 even when no item bears a label.
  std::vector<int32_t> counts(1);
  for (const labelleditem entry : items) {
    // Comes before the resize, so that a label cannot ask for more than 256 counts.
    requirerange("label", entry.label, 0, maxlabel);
    if (entry.label >= std::ssize(counts)) counts.resize(entry.label + 1);
    ++counts[entry.label];
  }
  grouptable table(counts, pool);
  // From here on a count is the next free place in its group.
  std::ranges::fill(counts, 0);
  for (const labelleditem entry : items) {
    table.itemsof(entry.label)[counts[entry.label]++] = entry.item;
  }
  return table;
}

// For items that keep the numbers they were given.
grouptable buildgroups(memorymanager& pool, std::span<const int32_t> labels) {
  // An item's number is its position in the list, which has to fit in 16 bits.
  requirerange("count of labelled items", std::ssize(labels), 0, UINT16_MAX);
  std::vector<labelleditem> items;
  for (const int32_t label : labels) items.push_back({label, uint16_t(items.size())});
  return buildgroups(pool, std::move(items));
}

bool wantsgroups(const model& mesh, uint32_t functions, const optionalspan<int32_t>& labels) {
  return (mesh.functionmask & functions) != 0 && labels && !labels->empty();
}

void buildvertices(model& mesh, const vertexdescription& vertices) {
  requiresize("vertex count", vertices.count);
  // Only the first drawncount vertices may be corners of a face, which buildfaces checks; picks
  // may name any vertex.
  requirerange("drawn vertex count", vertices.drawncount, 0, vertices.count);
  const auto x = requirelength("vertex x", vertices.x, vertices.count);
  const auto y = requirelength("vertex y", vertices.y, vertices.count);
  const auto z = requirelength("vertex z", vertices.z, vertices.count);
  mesh.vertexcount = vertices.count;
  mesh.drawnvertexcount = vertices.drawncount;
  mesh.positions = mesh.pool().allocatearray<vector4>(vertices.count);
  for (int i = 0; i < vertices.count; ++i) {
    mesh.positions[i] = {float(x[i]), float(y[i]), float(z[i]), 1};
  }
  if (vertices.layers) {
    mesh.vertexlayers =
        mesh.pool().copyarray(requirelength("vertex layers", vertices.layers, vertices.count));
  }
  if (wantsgroups(mesh, FM_ANIMATE_VERTICES, vertices.labels)) {
    mesh.vertexgroups =
        buildgroups(mesh.pool(), requirelength("vertex labels", vertices.labels, vertices.count));
  }
}

// The steps that follow index these arrays freely.
void checklengths(const facedescription& faces) {
  requirerange("face count", faces.count, 0, maxmodelfaces);
  for (const auto& corners : faces.corners) requirelength("corners", corners, faces.count);
  requirelength("face colours", faces.colours, faces.count);
  const auto checkoptional = [&](const char* what, const auto& array) {
    if (array) requirelength(what, array, faces.count);
  };
  // An absent array passes. Labels are left to buildfacegroups, which measures them only if the
  // function mask asks for groups.
  checkoptional("render types", faces.rendertypes);
  checkoptional("face priorities", faces.priorities);
  checkoptional("transparencies", faces.transparencies);
  checkoptional("face textures", faces.textures);
  checkoptional("face layers", faces.layers);
}

enum class facekind { dropped, textured, untextured };

// The order of the tests matters: a hidden render type drops the face whatever its texture, and
// under RF_PLAIN a texture with texelalpha makes the face untextured before the texture's own
// hidden flag is looked at.
facekind kindof(const model& mesh, const facedescription& faces, int face) {
  if (faces.rendertypes && (*faces.rendertypes)[face] == hiddenface) return facekind::dropped;
  const textureinfo* info =
      faces.textures ? mesh.context().findtextureinfo((*faces.textures)[face]) : nullptr;
  if (info == nullptr || ((mesh.renderflags & RF_PLAIN) != 0 && info->texelalpha)) {
    return facekind::untextured;
  }
  return info->hidden ? facekind::dropped : facekind::textured;
}

// Counts the faces, and gives the model's number for each face of the description.
std::vector<int> renumberfaces(model& mesh, const facedescription& faces) {
  std::vector<int> numbers(faces.count, droppedface);
  // Held back until the textured faces are numbered, so that those fill the numbers below
  // texturedfacecount. Faces that are untextured, textured, dropped, textured get 2, 0,
  // droppedface, 1, with a texturedfacecount of 2 and a facecount of 3.
  std::vector<int> untextured;
  for (int face = 0; face < faces.count; ++face) {
    const facekind kind = kindof(mesh, faces, face);
    if (kind == facekind::textured) numbers[face] = mesh.facecount++;
    if (kind == facekind::untextured) untextured.push_back(face);
  }
  mesh.texturedfacecount = mesh.facecount;
  for (const int face : untextured) numbers[face] = mesh.facecount++;
  return numbers;
}

// A dropped face that bears an effect comes back, as the model's last.
void buildeffects(model& mesh, const modeldescription& description, std::span<int> numbers) {
  const facedescription& faces = description.faces;
  const auto values = description.effects.value_or(std::span<const int32_t>());
  // An effect takes eight values, but they do not lie together: first come seven for each effect,
  // then all the labels. Sixteen values make two effects, at 0 to 6 and 7 to 13, with their labels
  // at 14 and 15.
  const int count = int(values.size() / (effectvalues + 1));
  mesh.effects = mesh.pool().allocatearray<modeleffect>(count);
  mesh.effectparams = mesh.pool().allocatearray<effectparams>(count);
  for (int i = 0; i < count; ++i) {
    const auto effect = values.subspan(size_t(i) * effectvalues, effectvalues);
    const auto face = uint16_t(effect[0]);
    requireindex("effect face", face, faces.count);
    // A second effect on the same face finds the number already given. As it comes after
    // texturedfacecount, a face brought back counts as untextured even if it names a texture.
    if (numbers[face] == droppedface) numbers[face] = mesh.facecount++;
    mesh.effects[i] = {.face = uint16_t(numbers[face]),
                       .halfwidth = uint16_t(effect[1]),
                       .halfheight = uint16_t(effect[2]),
                       .textureid = uint16_t(effect[3]),
                       .blendmode = uint8_t(effect[5]),
                       .preblendmode = uint8_t(effect[4]),
                       .replacesface = effect[6] != 0};
    const int transparency = faces.transparencies ? (*faces.transparencies)[face] : 0;
    // Starts from the face's own colour and transparency; a transparency of 55 gives an alpha of
    // 200.
    mesh.effectparams[i] = {withalpha(hsltorgb[(*faces.colours)[face]], 255 - transparency)};
  }
  if (wantsgroups(mesh, FM_ANIMATE_EFFECTS, description.effects)) {
    mesh.effectgroups = buildgroups(mesh.pool(), values.last(count));
  }
}

template <class T>
void requireindices(const char* what, const allocatedmemory<T>& indices, int count) {
  for (const T index : indices.span()) requireindex(what, index, count);
}

void buildfaces(model& mesh, const facedescription& faces, std::span<const int> numbers) {
  // The element of a face goes to the face's number in the model. The numbers run from 0 to
  // facecount - 1 without gap or repeat, so each place in the new array is written once.
  const auto renumbered = [&]<class T>(const optionalspan<T>& values) {
    auto array = mesh.pool().allocatearray<T>(mesh.facecount);
    for (int face = 0; face < faces.count; ++face) {
      if (numbers[face] != droppedface) array[numbers[face]] = (*values)[face];
    }
    return array;
  };
  mesh.facea = renumbered(faces.corners[0]);
  mesh.faceb = renumbered(faces.corners[1]);
  mesh.facec = renumbered(faces.corners[2]);
  mesh.fhsl = renumbered(faces.colours);
  if (faces.priorities) mesh.facepriorities = renumbered(faces.priorities);
  if (faces.rendertypes && faces.count > 0) mesh.rendertypes = renumbered(faces.rendertypes);
  if (faces.transparencies) mesh.transparencies = renumbered(faces.transparencies);
  if (faces.layers) mesh.facelayers = renumbered(faces.layers);
  // Checked after the renumbering, so the corners of a face left out do not matter.
  for (const auto* corners : {&mesh.facea, &mesh.faceb, &mesh.facec}) {
    requireindices("corner", *corners, mesh.drawnvertexcount);
  }
  requireindices("face priority", mesh.facepriorities, prioritycount);
}

void buildfacegroups(model& mesh, const facedescription& faces, std::span<const int> numbers) {
  if (!wantsgroups(mesh, FM_ANIMATE_COLOUR | FM_ANIMATE_TRANSPARENCY, faces.labels)) return;
  const auto labels = requirelength("face labels", faces.labels, faces.count);
  std::vector<labelleditem> items;
  // Groups hold the model's face numbers, not the description's, because animation steps index the
  // model's arrays with them.
  for (int face = 0; face < faces.count; ++face) {
    if (numbers[face] != droppedface) items.push_back({labels[face], uint16_t(numbers[face])});
  }
  mesh.facegroups = buildgroups(mesh.pool(), std::move(items));
}

void buildpicks(model& mesh, const modeldescription& description) {
  requiresize("pick triangle count", description.picktriangles);
  requiresize("pick point count", description.pickpoints);
  // Three picks for each triangle and one for each point: 2 triangles and 3 points need 9. Summed
  // in 64 bits, since three times a 32-bit count may not fit in 32.
  const int64_t count = int64_t(description.picktriangles) * 3 + description.pickpoints;
  if (count == 0) return;
  mesh.picks = mesh.pool().copyarray(requirelength("picks", description.picks, count));
  requireindices("pick", mesh.picks, mesh.vertexcount);
}

}  // namespace

model build(rendercontext& context, memorymanager& pool, const modeldescription& description) {
  const facedescription& faces = description.faces;
  checklengths(faces);
  model mesh(context, &pool);
  // Set before the steps below, as kindof reads the render flags and wantsgroups the function
  // mask.
  mesh.functionmask = description.functionmask;
  mesh.renderflags = description.renderflags;
  mesh.ambient = description.ambient;
  mesh.contrast = description.contrast;
  mesh.modelpriority = description.priority;
  // Sets the vertex counts against which buildfaces and buildpicks check their indices.
  buildvertices(mesh, description.vertices);
  std::vector<int> numbers = renumberfaces(mesh, faces);
  buildeffects(mesh, description, numbers);
  buildfaces(mesh, faces, numbers);
  buildtexcoords(mesh, description, numbers);
  buildfacegroups(mesh, faces, numbers);
  buildpicks(mesh, description);
  return mesh;
}

}  // namespace tempera
