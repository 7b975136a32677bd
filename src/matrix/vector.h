#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "util/arithmetic.h"

namespace tempera {

using intvector = std::array<int32_t, 3>;

struct vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  bool operator==(const vector3&) const = default;
};

// A point or normal padded for four-wide loads. No transform reads w.
struct alignas(16) vector4 {
  vector3 xyz() const { return {x, y, z}; }
  void setxyz(vector3 v) { *this = {v.x, v.y, v.z, w}; }

  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;
};

inline vector3 operator+(vector3 a, vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline vector3 operator-(vector3 a, vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline vector3 operator*(vector3 a, float factor) {
  return {a.x * factor, a.y * factor, a.z * factor};
}

// Summed from z to x; the order shows in the last bit.
inline float dot(vector3 a, vector3 b) { return (a.z * b.z + a.y * b.y) + a.x * b.x; }

inline vector3 cross(vector3 a, vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Axis by axis; a NaN in `b` is passed over.
inline vector3 minimum(vector3 a, vector3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
inline vector3 maximum(vector3 a, vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

inline vector3 tovector(int32_t x, int32_t y, int32_t z) { return {float(x), float(y), float(z)}; }
inline vector3 tovector(intvector v) { return tovector(v[0], v[1], v[2]); }

inline intvector trunctoint(vector3 v) {
  return {trunctoint(v.x), trunctoint(v.y), trunctoint(v.z)};
}

}  // namespace tempera
