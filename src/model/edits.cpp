/*
 * Edits a model's vertices, colours and textures in place, then drops the derived data that the
 * edit has made stale or keeps it on purpose. Each edit checks the function mask before it touches
 * anything. The rotations share one loop over points, which serves vertices and normals alike. The
 * plain ones end in positionschanged; those that turn normals fall back on them when the model has
 * none.
 */
#include "model/edits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "model/lighting.h"
#include "model/rotation.h"

namespace tempera {
namespace {

// A turn about an axis changes the other two coordinates, so it needs the permissions for those
// and not for the axis itself.
constexpr uint32_t aboutx = FM_POSITION_Y | FM_POSITION_Z;
constexpr uint32_t abouty = FM_POSITION_X | FM_POSITION_Z;
constexpr uint32_t aboutz = FM_POSITION_X | FM_POSITION_Y;

template <void (*turnabout)(const turn&, vector4&)>
void turnall(std::span<vector4> points, int32_t angle) {
  const turn by(angle);
  for (vector4& p : points) turnabout(by, p);
}

// Quarter turns avoid the tables, so that whole coordinates stay whole.
void turnallabouty(std::span<vector4> points, int32_t angle) {
  // Each case adds one more quarter: (3, 5) in x and z becomes (5, -3), then (-3, -5), then (-5,
  // 3). Only these exact angles match; a negative one, or one past a full turn, takes the default.
  switch (angle) {
    case fullturn / 4:
      for (vector4& p : points) p = {p.z, p.y, -p.x, p.w};
      break;
    case fullturn / 2:
      for (vector4& p : points) p = {-p.x, p.y, -p.z, p.w};
      break;
    case fullturn / 4 * 3:
      for (vector4& p : points) p = {-p.z, p.y, p.x, p.w};
      break;
    default:
      turnall<turnabouty>(points, angle);
  }
}

// Each of a model's kinds of normal that it has: of its vertices, as shared, and of its faces.
// Their w is not a direction.
std::array<std::span<vector4>, 3> normalsof(const model& mesh) {
  return {leading(mesh.normals, mesh.drawnvertexcount),
          leading(mesh.sharednormals, mesh.drawnvertexcount),
          leading(mesh.facenormals, mesh.facecount)};
}

// Must run after the vertices have moved, so that normals computed here fit the new positions. Lit
// colours are left as they are.
void positionschanged(model& mesh) {
  mesh.normals.release();
  mesh.sharednormals.release();
  mesh.facenormals.release();
  mesh.boundsvalid = false;
  if ((mesh.renderflags & RF_POINTLIGHTS) != 0) computenormals(mesh);
}

// The functions needed to change the axes whose value is not the neutral one.
uint32_t changedaxes(intvector values, int32_t neutral) {
  return (values[0] != neutral ? FM_POSITION_X : 0) | (values[1] != neutral ? FM_POSITION_Y : 0) |
         (values[2] != neutral ? FM_POSITION_Z : 0);
}

// The early return spares a neutral axis the rounding too. Elsewhere floor rounds down, not
// towards zero: at factor 64, 3 becomes 1 and -3 becomes -2.
void scaleaxis(model& mesh, float vector4::*axis, int32_t factor) {
  if (factor == unitscale) return;
  const double ratio = float(factor) / unitscale;
  for (vector4& p : mesh.vertices()) p.*axis = float(std::floor(p.*axis * ratio));
}

// What a texture adds to the lit colours of its faces.
std::array<uint8_t, 2> tintof(const model& mesh, uint16_t texture) {
  const textureinfo* info = mesh.context().findtextureinfo(texture);
  if (info == nullptr) return {};
  return {info->tint, info->brighten};
}

}  // namespace

void rotatex(model& mesh, int32_t angle) {
  mesh.requirefunctions(aboutx);
  turnall<turnaboutx>(mesh.vertices(), angle);
  positionschanged(mesh);
}

void rotatey(model& mesh, int32_t angle) {
  mesh.requirefunctions(abouty);
  turnallabouty(mesh.vertices(), angle);
  positionschanged(mesh);
}

void rotatez(model& mesh, int32_t angle) {
  mesh.requirefunctions(aboutz);
  turnall<turnaboutz>(mesh.vertices(), angle);
  positionschanged(mesh);
}

void rotatexnormals(model& mesh, int32_t angle) {
  // FM_NORMALS is demanded even when the model has no normals and the plain rotation does the
  // work.
  mesh.requirefunctions(aboutx | FM_NORMALS);
  if (mesh.normals.isnull()) return rotatex(mesh, angle);
  turnall<turnaboutx>(mesh.vertices(), angle);
  for (const auto normals : normalsof(mesh)) turnall<turnaboutx>(normals, angle);
}

void rotateynormals(model& mesh, int32_t angle) {
  mesh.requirefunctions(abouty | FM_NORMALS);
  if (mesh.normals.isnull()) return rotatey(mesh, angle);
  turnallabouty(mesh.vertices(), angle);
  for (const auto normals : normalsof(mesh)) turnallabouty(normals, angle);
  mesh.boundsvalid = false;
  droplitcolours(mesh);
}

void rotateznormals(model& mesh, int32_t angle) {
  mesh.requirefunctions(aboutz | FM_NORMALS);
  if (mesh.normals.isnull()) return rotatez(mesh, angle);
  turnall<turnaboutz>(mesh.vertices(), angle);
  for (const auto normals : normalsof(mesh)) turnall<turnaboutz>(normals, angle);
}

void translate(model& mesh, intvector offset) {
  // Only the axes that move need permission: an offset of {0, 5, 0} asks for FM_POSITION_Y alone.
  // As the bounds stay behind, a later draw may find faces outside their depths; the face pipeline
  // then measures the vertices and sorts again.
  mesh.requirefunctions(changedaxes(offset, 0));
  const vector3 by = tovector(offset);
  for (vector4& p : mesh.vertices()) p.setxyz(p.xyz() + by);
}

void mirror(model& mesh) {
  mesh.requirefunctions(FM_MIRROR);
  for (vector4& p : mesh.vertices()) p.z = -p.z;
  for (const auto normals : normalsof(mesh)) {
    for (vector4& n : normals) n.z = -n.z;
  }
  // Negating z reverses the winding of the faces, which would swap fronts and backs. Exchanging
  // two corners restores it, and their texture coordinates have to go with them.
  std::swap(mesh.faceb, mesh.facec);
  std::swap(mesh.texcoords[1], mesh.texcoords[2]);
  mesh.boundsvalid = false;
  // Lit colours are held by corner, so after the swap they would sit on the wrong ones.
  droplitcolours(mesh);
}

void scale(model& mesh, intvector factors) {
  mesh.requirefunctions(changedaxes(factors, unitscale));
  scaleaxis(mesh, &vector4::x, factors[0]);
  scaleaxis(mesh, &vector4::y, factors[1]);
  scaleaxis(mesh, &vector4::z, factors[2]);
  mesh.boundsvalid = false;
}

void recolour(model& mesh, uint16_t oldcolour, uint16_t newcolour) {
  mesh.requirefunctions(FM_RECOLOUR);
  std::ranges::replace(leading(mesh.fhsl, mesh.facecount), oldcolour, newcolour);
  droplitcolours(mesh);
}

void retexture(model& mesh, uint16_t oldtexture, uint16_t newtexture) {
  mesh.requirefunctions(FM_RETEXTURE);
  if (mesh.texids.isnull()) return;
  // Past this limit nothing is replaced, yet the tints are still compared below and may drop the
  // lit colours.
  if (oldtexture <= INT16_MAX) {
    std::ranges::replace(leading(mesh.texids, mesh.texturedfacecount), oldtexture, newtexture);
  }
  const auto oldtint = tintof(mesh, oldtexture);
  // The lit colours include the tint, so they can stay only if both textures add the same. A
  // texture that is not found counts as adding zeros.
  if (tintof(mesh, newtexture) != oldtint) droplitcolours(mesh);
}

}  // namespace tempera
