/*
 * Works out texture coordinates for the textured faces by projecting their corners on a plane,
 * cylinder, cube or sphere. facemapper first goes through all faces of the description to box in
 * those of each mapping; only then are the centres known from which map projects a face. The
 * result is turned by quarter turns, and for the round shapes mended where a face crosses the
 * seam. buildtexcoords then scales it to the fillers' units and stores it under the model's own
 * face number. Vertex positions must be filled in beforehand.
 */
#include "model/mapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "matrix/angles.h"
#include "matrix/matrix.h"
#include "rasterizer/trianglesetup.h"
#include "runtime/checks.h"
#include "util/arithmetic.h"

namespace tempera {
namespace {

// The values 0 to 3 are those the description gives. Another value leaves the face unmapped.
enum mappingtype : uint8_t { plane, cylinder, cube, sphere };

// Also the number of boxes, so that mapping numbers 0 to 254 each have one.
constexpr int nomapping = 255;
// These are the values that stand for 1 in the description: a scale of 2048 is 2, an offset of 128
// is half a texture.
constexpr float scaleunit = 1024;
constexpr float offsetunit = 256;
constexpr float tilingunit = 64;

using triangle = percorner<vector3>;
using coordinates = percorner<texcoord>;  // 1 to a width of the texture

// A, B and C take three corners of the texture, so the face shows half of it.
constexpr coordinates unmapped{{{0, 1}, {1, 1}, {0, 0}}};

template <class Project>
coordinates projected(const triangle& corners, Project project) {
  return {project(corners[0]), project(corners[1]), project(corners[2])};
}

// Starts inside out, so that the first point sets both ends. The centre is midway between the
// extremes, not the mean of the points, and comes to 0 if nothing was included.
struct box {
  void include(vector3 p) {
    least = minimum(least, p);
    most = maximum(most, p);
  }
  vector3 centre() const { return (least + most) * 0.5F; }

  vector3 least{2e9F, 2e9F, 2e9F};
  vector3 most{-2e9F, -2e9F, -2e9F};
};

// One mapping of a description. Its values are checked as they are read, since each type has its
// own, and a client need not supply the others.
class texturemapping {
 public:
  texturemapping(const mappingdescription& all, int number, vector3 centre)
      : all_(all), number_(number), centre_(centre) {}

  coordinates map(const model& mesh, const triangle& corners) const {
    switch (read("mapping types", all_.types)) {
      case plane:
        return onplane(mesh, corners);
      case cylinder:
        // The period has to match the width that longitude was scaled to, or the wrong corners
        // would be moved.
        return withoutseam(directed(oncylinder(corners)), scale(2) / scaleunit);
      case cube:
        return directed(oncube(corners));
      case sphere:
        return withoutseam(directed(onsphere(corners)), 1);
      default:
        return unmapped;
    }
  }

 private:
  template <class T>
  T read(const char* what, const optionalspan<T>& array) const {
    // Asks for just enough items that the last is this mapping's own: for mapping 3, four items,
    // of which item 3 is returned.
    return requirelength(what, array, number_ + 1).back();
  }
  // The cast gives the 16 bits a sign. A plane uses the three values as vertex numbers, the other
  // shapes as the x, y and z of an axis on which 32767 stands for 1.
  int pmn(int which) const { return int16_t(read("mapping P, M or N", all_.pmn[which])); }
  float scale(int which) const { return float(read("mapping scales", all_.scales[which])); }
  float offset(int which) const {
    return float(read("mapping offsets", all_.offsets[which])) / offsetunit;
  }
  int direction() const { return read("mapping directions", all_.directions); }

  // The rotation that takes the mapping's axis to y.
  matrix frame() const {
    // The axis makes up the middle row, so its product with a point is the height along the axis.
    // The sine comes from M alone, while P and N only give the direction.
    const int p = pmn(0);
    const int n = pmn(2);
    const float y = float(pmn(1)) * (1.0F / INT16_MAX);
    const float s = std::sqrt(1 - y * y);
    const float t = 1 - y;
    // With both at -32768 the sum is 2^31, one more than an int32_t holds, hence the wrapping
    // arithmetic.
    const float length = std::sqrt(float(int32_t(wrapping(p * p) + n * n)));
    // An axis along y has no horizontal direction, so one is chosen to avoid dividing by zero.
    // With M at 32767 the rows then become those of the identity.
    const float a = length == 0 ? 0 : float(p) / length;
    const float b = length == 0 ? 1 : float(-n) / length;
    matrix rows{
        {t * b * b + y, -s * a, t * a * b}, {s * a, y, -s * b}, {t * a * b, s * b, t * a * a + y}};
    // Applied once the axis is upright, this turns the texture about it. 64 of the 256 steps are a
    // quarter turn.
    rows.rotatey(read("mapping rotations", all_.rotations) * (fullturn / 256));
    return rows;
  }

  // The corners from the centre, in the frame stretched by `factors`.
  triangle inframe(const triangle& corners, vector3 factors) const {
    const matrix rows = frame();
    // Scaling a row scales one coordinate of the result, so the stretch follows the axes of the
    // mapping and not those of the model.
    const matrix stretched{rows.row0 * factors.x, rows.row1 * factors.y, rows.row2 * factors.z};
    const auto local = [&](int corner) { return stretched.rotate(corners[corner] - centre_); };
    return {local(0), local(1), local(2)};
  }

  // Runs from 0 to 1 around y: +z gives 0.5, +x 0.75 and -x 0.25. The seam, where 1 meets 0, is at
  // -z.
  static float longitude(vector3 q) {
    return float(std::atan2(double(q.x), double(q.z)) / (2 * std::numbers::pi) + 0.5);
  }

  // P is the origin and the steps from it to M and N are the sides of the texture: P maps to (0,
  // 0), M to (1, 0) and N to (0, 1).
  coordinates onplane(const model& mesh, const triangle& corners) const {
    const auto vertex = [&](int which) {
      const int number = pmn(which);
      // Checked against all vertices, not just the drawn ones, so a plane can rest on vertices
      // that no face uses.
      requireindex("plane vertex", number, mesh.vertexcount);
      return mesh.positions[number].xyz();
    };
    const vector3 origin = vertex(0);
    const vector3 m = vertex(1) - origin;
    const vector3 n = vertex(2) - origin;
    // u is perpendicular to n and v to m, so each product picks out the share of one side even if
    // the sides are not at right angles. Parallel sides give 0 / 0, which facemapper turns into an
    // unmapped face.
    const vector3 u = cross(n, cross(m, n));
    const vector3 v = cross(m, cross(m, n));
    return projected(corners, [&](vector3 corner) {
      return texcoord{dot(u, corner - origin) / dot(u, m), dot(v, corner - origin) / dot(v, n)};
    });
  }

  coordinates oncylinder(const triangle& corners) const {
    const float squash = scale(0) / scaleunit;
    // The sign of the first scale selects the axis to stretch: -2048 doubles x, 2048 doubles z,
    // and 0 leaves both. The second sets the height of a repeat: at 128 a unit of height covers
    // half a texture.
    const vector3 factors{squash < 0 ? -squash : 1, tilingunit / scale(1), squash > 0 ? squash : 1};
    return projected(inframe(corners, factors), [&](vector3 q) {
      return texcoord{longitude(q) * (scale(2) / scaleunit), q.y + offset(0) + 0.5F};
    });
  }

  coordinates onsphere(const triangle& corners) const {
    const vector3 factors = vector3{scale(0), scale(1), scale(2)} * (1 / scaleunit);
    return projected(inframe(corners, factors), [&](vector3 q) {
      // Latitude runs from minus to plus a quarter turn, which becomes 0 to 1. A corner exactly at
      // the centre has no direction and yields NaN.
      const double latitude = std::asin(double(q.y / std::sqrt(dot(q, q))));
      return texcoord{longitude(q), float(latitude / std::numbers::pi + offset(0) + 0.5)};
    });
  }

  // Projects on the side of the cube to which the face is turned most.
  coordinates oncube(const triangle& corners) const {
    // The side is chosen by the face's normal rather than by each corner, so all three corners
    // land on the same side. The normal is turned but not stretched.
    const vector3 normal = frame().rotate(cross(corners[1] - corners[0], corners[2] - corners[0]));
    const vector3 size{std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)};
    const vector3 o{offset(0), offset(1), offset(2)};
    const auto onside = [&](vector3 q) -> texcoord {
      // The comparisons are strict, so a tie for the largest goes to the x side: sizes (4, 4, 0)
      // end there, (0, 5, 3) on the y side. The sign flips one coordinate between opposite sides.
      if (size.y > size.x && size.y > size.z) return {o.x + q.x, o.z + (normal.y > 0 ? -q.z : q.z)};
      if (size.z > size.x && size.z > size.y) return {o.x + (normal.z > 0 ? -q.x : q.x), o.y - q.y};
      return {o.z + (normal.x > 0 ? q.z : -q.z), o.y - q.y};
    };
    const vector3 factors{tilingunit / scale(0), tilingunit / scale(1), tilingunit / scale(2)};
    return projected(inframe(corners, factors), [&](vector3 q) {
      const texcoord fromcentre = onside(q);
      return texcoord{fromcentre.u + 0.5F, fromcentre.v + 0.5F};
    });
  }

  coordinates directed(coordinates corners) const {
    const int quarterturns = direction() < 4 ? direction() : 0;
    for (texcoord& corner : corners) {
      // Each pass is a quarter turn about (0, 0): (0.25, 0.5) becomes (-0.5, 0.25). Directions of
      // 4 and above make no turn.
      for (int i = 0; i < quarterturns; ++i) corner = {-corner.v, corner.u};
    }
    return corners;
  }

  // Brings B and C to the side of the seam on which A lies.
  coordinates withoutseam(coordinates corners, float period) const {
    // A quarter turn moves the longitude from u to v, and the seam with it.
    const auto around = direction() % 2 == 0 ? &texcoord::u : &texcoord::v;
    for (const int corner : {1, 2}) {
      // A gap over half a period means that the short way leads across the seam. With a period of
      // 1, A at 0.95 and B at 0.05, B moves to 1.05, and the face spans 0.1 instead of 0.9.
      const float distance = corners[corner].*around - corners[0].*around;
      if (distance > period / 2) {
        corners[corner].*around -= period;
      } else if (-distance > period / 2) {
        corners[corner].*around += period;
      }
    }
    return corners;
  }

  const mappingdescription& all_;
  int number_;
  vector3 centre_;
};

// Maps the faces of a description, which also counts those that the model leaves out.
class facemapper {
 public:
  facemapper(const model& mesh, const modeldescription& description)
      : mesh_(mesh), faces_(description.faces), mappings_(description.mappings) {
    if (!faces_.mappings) return;
    requirelength("face mappings", faces_.mappings, faces_.count);
    requiresize("mapping count", mappings_.count);
    requirelength("mapping types", mappings_.types, mappings_.count);
    // Faces that the build drops or leaves untextured are included too, so they also shift the
    // centre of their mapping.
    for (int face = 0; face < faces_.count; ++face) {
      const int number = mappingof(face);
      if (number == nomapping) continue;
      for (const vector3 corner : cornersof(face)) boxes_[number].include(corner);
    }
  }

  // A face that its mapping cannot place is as good as unmapped.
  coordinates map(int face) const {
    const int number = mappingof(face);
    if (number == nomapping) return unmapped;
    const texturemapping mapping(mappings_, number, boxes_[number].centre());
    const coordinates corners = mapping.map(mesh_, cornersof(face));
    const auto isfinite = [](texcoord c) { return std::isfinite(c.u) && std::isfinite(c.v); };
    return std::ranges::all_of(corners, isfinite) ? corners : unmapped;
  }

 private:
  int mappingof(int face) const {
    const int number = faces_.mappings ? (*faces_.mappings)[face] : nomapping;
    if (number != nomapping) requireindex("mapping number", number, mappings_.count);
    return number;
  }

  triangle cornersof(int face) const {
    triangle corners;
    std::ranges::transform(faces_.corners, corners.begin(), [&](const auto& array) {
      const int vertex = (*array)[face];
      requireindex("corner", vertex, mesh_.vertexcount);
      return mesh_.positions[vertex].xyz();
    });
    return corners;
  }

  const model& mesh_;
  const facedescription& faces_;
  const mappingdescription& mappings_;
  std::array<box, nomapping> boxes_;  // around the faces of each mapping
};

}  // namespace

void buildtexcoords(model& mesh, const modeldescription& description,
                    std::span<const int> numbers) {
  // Without textured faces the texture arrays stay null.
  if (mesh.texturedfacecount == 0) return;
  mesh.texids = mesh.pool().allocatearray<uint16_t>(mesh.texturedfacecount);
  for (auto& array : mesh.texcoords) {
    array = mesh.pool().allocatearray<texcoord>(mesh.texturedfacecount);
  }
  // In the wrap fillers' units: which filler draws a face is only known when it is drawn.
  constexpr auto width = float(texturesize * wrapunits);
  const facemapper mapper(mesh, description);
  for (int given = 0; given < description.faces.count; ++given) {
    const int face = numbers[given];
    if (face == droppedface || face >= mesh.texturedfacecount) continue;
    mesh.texids[face] = (*description.faces.textures)[given];
    // The description no longer sets the units, but it is asked for here as it always was, so
    // that Java is asked the same things while a model is built and the cache keeps its order.
    mesh.context().findtextureinfo(mesh.texids[face]);
    // The mapper goes by the description's number, the arrays by the model's. Mixing them up would
    // give faces each other's coordinates.
    const coordinates corners = mapper.map(given);
    for (size_t i = 0; i < corners.size(); ++i) {
      mesh.texcoords[i][face] = {corners[i].u * width, corners[i].v * width};
    }
  }
}

}  // namespace tempera
