#pragma once

#include <cstdint>

#include "matrix/vector.h"
#include "util/observer.h"

namespace tempera {

// The affine transform p' = M p + T, held by rows; the identity unless set.
struct matrix {
  void identity() { *this = matrix(); }
  void setrotatex(int32_t angle);
  void setrotatey(int32_t angle);
  void setrotatez(int32_t angle);
  void settranslate(vector3 offset) { *this = {.translation = offset}; }

  // World space to the space of a camera at `position` that is turned by `angles` about x, y, z.
  void setcamera(intvector position, intvector angles);
  void lookat(vector3 eye, vector3 target, vector3 up);

  // Each of these is applied after the present transform.
  void rotatex(int32_t angle);
  void rotatey(int32_t angle);
  void rotatez(int32_t angle);
  void translate(vector3 offset) { translation = translation + offset; }

  // `a` applied after `b`.
  static matrix multiply(const matrix& a, const matrix& b);

  vector3 rotate(vector3 p) const { return {dot(row0, p), dot(row1, p), dot(row2, p)}; }
  vector3 transform(vector3 p) const { return rotate(p) + translation; }

  // Without the translation.
  matrix transposed() const {
    return {{row0.x, row1.x, row2.x}, {row0.y, row1.y, row2.y}, {row0.z, row1.z, row2.z}};
  }

  // Undoes a rigid transform.
  vector3 inversetransform(vector3 p) const;

  vector3 row0{1, 0, 0};
  vector3 row1{0, 1, 0};
  vector3 row2{0, 0, 1};
  vector3 translation{};
};

// A matrix that Java owns, and so may destroy while it is a camera.
struct matrixobject : matrix, observable {
  static constexpr const char* noun = "matrix";
};

}  // namespace tempera
