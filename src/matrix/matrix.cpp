/*
 * Builds and combines transforms made of three rows and a translation. The set functions and
 * lookat replace the whole matrix, while the rotate functions turn an existing one in place.
 */
#include "matrix/matrix.h"

#include <cmath>

#include "matrix/angles.h"

namespace tempera {
namespace {

void turnrows(turn by, vector3& a, vector3& b) {
  by.apply(a.x, b.x);
  by.apply(a.y, b.y);
  by.apply(a.z, b.z);
}

// (3, 0, 4) has length 5 and gives about (0.6, 0, 0.8). A zero vector gives NaN.
vector3 normalised(vector3 v) { return v * float(1 / std::sqrt(double(dot(v, v)))); }

}  // namespace

void matrix::setrotatex(int32_t angle) {
  const turn by(angle);
  *this = {.row1{0, by.cos, -by.sin}, .row2{0, by.sin, by.cos}};
}

void matrix::setrotatey(int32_t angle) {
  const turn by(angle);
  *this = {.row0{by.cos, 0, by.sin}, .row2{-by.sin, 0, by.cos}};
}

void matrix::setrotatez(int32_t angle) {
  const turn by(angle);
  *this = {.row0{by.cos, -by.sin, 0}, .row1{by.sin, by.cos, 0}};
}

void matrix::setcamera(intvector position, intvector angles) {
  const turn a(angles[0]);
  const turn b(angles[1]);
  const turn c(angles[2]);
  row0 = {c.sin * a.sin * b.sin + c.cos * b.cos, c.sin * a.cos,
          c.sin * a.sin * b.cos - c.cos * b.sin};
  row1 = {c.cos * a.sin * b.sin - c.sin * b.cos, c.cos * a.cos,
          c.sin * b.sin + c.cos * a.sin * b.cos};
  row2 = {b.sin * a.cos, -a.sin, b.cos * a.cos};
  // wrapping keeps the negation defined for the lowest int32_t. With x negated here and y and z
  // subtracted below, each offset is minus the row times the position, which puts the camera at
  // the origin.
  const vector3 p = tovector(int32_t(-wrapping(position[0])), position[1], position[2]);
  const auto offset = [&](vector3 row) { return (p.x * row.x - p.y * row.y) - p.z * row.z; };
  translation = {offset(row0), offset(row1), offset(row2)};
}

void matrix::lookat(vector3 eye, vector3 target, vector3 up) {
  const vector3 forward = target - eye;
  row0 = normalised(cross(up, forward));
  row2 = normalised(forward);
  row1 = cross(row2, row0);
  // Must come last, as it needs all three finished rows.
  translation = rotate(eye) * -1;
}

void matrix::rotatex(int32_t angle) {
  const turn by(angle);
  // Rows and translation turn together, so the rotation acts after the existing transform.
  turnrows(by, row1, row2);
  by.apply(translation.y, translation.z);
}

void matrix::rotatey(int32_t angle) {
  const turn by(angle);
  // Row 2 leads, which gives the same signs as setrotatey.
  turnrows(by, row2, row0);
  by.apply(translation.z, translation.x);
}

void matrix::rotatez(int32_t angle) {
  const turn by(angle);
  turnrows(by, row0, row1);
  by.apply(translation.x, translation.y);
}

matrix matrix::multiply(const matrix& a, const matrix& b) {
  // Summed from z to x, like every product of a row and a point.
  const auto times = [&](vector3 row) {
    return (b.row2 * row.z + b.row1 * row.y) + b.row0 * row.x;
  };
  // The product applies b first, then a.
  return {times(a.row0), times(a.row1), times(a.row2), a.transform(b.translation)};
}

vector3 matrix::inversetransform(vector3 p) const {
  const vector3 d = p - translation;
  // Uses the transposed rows, which undo the rotation only if they are perpendicular and of unit
  // length.
  return (row2 * d.z + row1 * d.y) + row0 * d.x;
}

}  // namespace tempera
