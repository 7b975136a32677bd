#pragma once

#include "matrix/angles.h"

// The turns of a model's points and normals about its axes, for edits and animation alike.
namespace tempera {

// The factor that scales nothing.
inline constexpr int unitscale = 128;

inline void turnaboutx(const turn& by, auto& p) { by.apply(p.y, p.z); }
inline void turnabouty(const turn& by, auto& p) { by.apply(p.z, p.x); }

// The other way round from matrix::rotatez.
inline void turnaboutz(const turn& by, auto& p) { by.apply(p.y, p.x); }

}  // namespace tempera
