#pragma once

#include <cstdint>
#include <span>

#include "matrix/vector.h"
#include "model/model.h"

// Animation: steps that change the vertices, faces or effects of a working copy in place. They do
// not ask the function mask, and neither allocate nor look up textures.
namespace tempera {

// Any other type does nothing.
enum class steptype : int32_t {
  pivot = 0,
  move = 1,
  rotate = 2,
  scale = 3,
  transparency = 5,
  colour = 7,
  effectoffset = 8,
  effectangle = 9,
  effectsize = 10,
};

struct animationstep {
  steptype type;
  intvector values;
  bool normals = false;  // a rotation turns them too, which needs FM_ANIMATE_NORMALS
  bool xfirst = false;   // a rotation goes about x, z, y in place of z, x, y
};

// The most items that one step may visit, counting an item once for each label that names it.
inline constexpr int64_t maxstepvisits = int64_t(1) << 24;

// Applies a step to the whole model.
void transform(model& mesh, const animationstep& step);

// Applies a step to the items that have one of `labels`.
void animate(model& mesh, const animationstep& step, std::span<const int32_t> labels);

// The same, but only to vertices and faces in one of the layers of `layermask`, and in the frame
// of reference that `frame` encodes, unless that is empty.
void animatematrix(model& mesh, const animationstep& step, std::span<const int32_t> labels,
                   uint32_t layermask, std::span<const int32_t> frame);

// Starts a pose; false when the model has no labelled vertices to animate.
bool resetpivot(model& mesh);

// Ends a pose: drops the bounds, and the lit colours if a step has changed colours.
void relight(model& mesh);

}  // namespace tempera
