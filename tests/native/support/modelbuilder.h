#pragma once

#include <cstdint>
#include <vector>

#include "model/build.h"
#include "support/stage.h"

namespace tempera {

inline constexpr uint32_t allfunctions = 0x7FFFF;
inline constexpr uint16_t midgrey = 64;

// Collects a model's description. An array that is left empty is passed as null.
struct modelbuilder {
  // Adds a drawn vertex.
  int vertex(intvector position) {
    x.push_back(position[0]);
    y.push_back(position[1]);
    z.push_back(position[2]);
    return int(x.size()) - 1;
  }

  modelbuilder& face(int a, int b, int c, uint16_t colour = midgrey) {
    corners[0].push_back(uint16_t(a));
    corners[1].push_back(uint16_t(b));
    corners[2].push_back(uint16_t(c));
    colours.push_back(colour);
    return *this;
  }

  // Adds a face with three vertices of its own.
  modelbuilder& triangle(intvector a, intvector b, intvector c, uint16_t colour = midgrey) {
    const int first = vertex(a);
    vertex(b);
    vertex(c);
    return face(first, first + 1, first + 2, colour);
  }

  // Adds two faces, with four vertices, that face a camera at the origin if `depth` is positive.
  modelbuilder& quad(int left, int top, int right, int bottom, int depth,
                     uint16_t colour = midgrey) {
    const int first = vertex({left, top, depth});
    vertex({left, bottom, depth});
    vertex({right, bottom, depth});
    vertex({right, top, depth});
    return face(first, first + 1, first + 2, colour).face(first, first + 2, first + 3, colour);
  }

  // It points into the builder.
  modeldescription description() const {
    const auto given = []<class T>(const std::vector<T>& values) {
      return values.empty() ? optionalspan<T>() : optionalspan<T>(values);
    };
    modeldescription result = settings;
    result.vertices = {int32_t(x.size()),  int32_t(x.size()) - undrawnvertices,
                       given(x),           given(y),
                       given(z),           given(vertexlabels),
                       given(vertexlayers)};
    result.faces = {
        int32_t(colours.size()), {given(corners[0]), given(corners[1]), given(corners[2])},
        given(colours),          given(rendertypes),
        given(priorities),       given(transparencies),
        given(mappings),         given(textures),
        given(facelabels),       given(facelayers)};
    result.effects = given(effects);
    result.picks = given(picks);
    return result;
  }

  model build(stage& on) const { return tempera::build(on.context, on.pool, description()); }

  // The mappings and the single values.
  modeldescription settings{.functionmask = allfunctions, .ambient = 128, .contrast = 768};
  int undrawnvertices = 0;  // the last ones

  std::vector<int32_t> x, y, z, vertexlabels, facelabels, effects, picks;
  percorner<std::vector<uint16_t>> corners;
  std::vector<uint16_t> vertexlayers, colours, textures, facelayers;
  std::vector<uint8_t> rendertypes, priorities, transparencies, mappings;
};

}  // namespace tempera
