/*
 * Adds the unit directions of smooth faces into their corners' normals, averages them, and shades
 * each face's colour by the result into litcolours. light has missing normals computed first and
 * then, unless the model is marked to keep them, releases the source colours, after which a
 * further call changes nothing. sharelight renews the bounds and normals of two models and sums
 * the normals of vertices that coincide, so it has to run before the lighting it is meant to
 * affect. pointlightterm stands apart: it adds to a colour that is already lit and stores nothing.
 */
#include "model/lighting.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "rendercontext/shading.h"
#include "util/arithmetic.h"
#include "util/colour.h"

namespace tempera {
namespace {

// The contrasts at which the directional light has its own strength.
constexpr float smoothcontrast = 768;
constexpr float flatcontrast = 512;

// The count in w is added along with the direction, so a mean can be taken at the end: two normals
// with w 1 give a sum with w 2.
void addnormal(vector4& sum, const vector4& normal) {
  sum = {sum.x + normal.x, sum.y + normal.y, sum.z + normal.z, sum.w + normal.w};
}

// A normal shared with another model is the sum of the normals of both, and w counts them.
vector3 meanof(const vector4& normal) {
  if (normal.w == 0 || normal.w == 1) return normal.xyz();
  return {normal.x / normal.w, normal.y / normal.w, normal.z / normal.w};
}

// A point light's weight grows without bound as the light nears the vertex. It is kept in 64 bits
// and bounded far above what saturates a channel, so a near light saturates instead of wrapping.
// A light on the vertex itself lights it as fully as the nearest distances do.
int64_t pointlightweight(float strength, double squared, double cosine) {
  constexpr double most = 0x1p40;
  // This comes before any arithmetic because the caller's cosine is 0 / 0 at a distance of zero.
  if (squared == 0) return strength > 0 ? int64_t(most) : (strength < 0 ? -int64_t(most) : 0);
  // A light behind the surface has a negative cosine and counts as 0, so it does not darken.
  // Strength 1000 at distance 10, straight ahead, gives 1000 / 100 * 1 = 10.
  const double weight = strength / squared * std::max(cosine, 0.0);
  // NaN passes through max unchanged, and converting it to an integer would be undefined.
  if (std::isnan(weight)) return 0;
  return int64_t(std::clamp(weight, -most, most));
}

// Textured faces have the lowest numbers, so a face at or past their count has no entry in texids.
// When no texture information is found, the shaded colour stays untinted.
uint32_t facecolour(const model& mesh, int face) {
  const uint32_t rgb = shadehsl(mesh.fhsl[face], mesh.ambient);
  if (face >= mesh.texturedfacecount) return rgb;
  const textureinfo* info = mesh.context().findtextureinfo(mesh.texids[face]);
  return info == nullptr ? rgb : texturetint(rgb, mesh.ambient, info->tint, info->brighten);
}

void lightface(model& mesh, int face) {
  const uint32_t rgb = facecolour(mesh, face);
  const auto lit = [&](const vector4& normal, float contrast) {
    // A higher contrast in the model weakens the directional light. At 768 a smooth face gets a
    // factor of 1 and a flat one 512 / 768, two thirds.
    const float factor = contrast * (1 / float(mesh.contrast));
    return withalpha(lambert(mesh.context(), normal, rgb, factor), 255 - mesh.transparencyof(face));
  };
  // Faces of other render types are not written, so their lit colours stay as they were.
  if (mesh.rendertypeof(face) == smoothface) {
    std::ranges::transform(mesh.cornersof(face), mesh.litcolours[face].begin(), [&](int vertex) {
      return lit(mesh.lightingnormal(vertex), smoothcontrast);
    });
  } else if (mesh.rendertypeof(face) == flatface) {
    mesh.litcolours[face].fill(lit(mesh.facenormals[face], flatcontrast));
  }
}

bool contains(const modelbounds& box, vector3 p) {
  return p.y >= box.miny && p.y <= box.maxy && p.x >= box.minx && p.x <= box.maxx &&
         p.z >= box.minz && p.z <= box.maxz;
}

// Finds the vertices of a model that lie at a point, without trying all of them.
class vertexfinder {
 public:
  // Vertices without a normal are left out.
  explicit vertexfinder(const model& mesh) : mesh_(mesh) {
    for (int i = 0; i < mesh.drawnvertexcount; ++i) {
      if (mesh.normals[i].w != 0) bycell_.emplace_back(cellof(mesh.positions[i].xyz(), 0), i);
    }
    // Sorting by cell, then by vertex number, puts the vertices of a cell side by side, which
    // search depends on.
    std::ranges::sort(bycell_);
  }

  // In rising order, until the next call.
  std::span<const int> at(vector3 point) {
    found_.clear();
    // A vertex close enough to match can lie across a cell border. For x = 4.495 the range runs
    // from floor(4.975) = 4 to floor(5.015) = 5, so both cells are searched; elsewhere it is
    // usually one. At most two cells an axis are visited, eight in all.
    const intvector first = cellof(point, -2 * tolerance);
    const intvector last = cellof(point, 2 * tolerance);
    for (int x = first[0]; x <= last[0]; ++x) {
      for (int y = first[1]; y <= last[1]; ++y) {
        for (int z = first[2]; z <= last[2]; ++z) search({x, y, z}, point);
      }
    }
    // The cells are visited by place, so the numbers from different cells come out mixed.
    std::ranges::sort(found_);
    return found_;
  }

 private:
  static constexpr float tolerance = 0.01F;

  // Cells are a unit wide, with whole coordinates in their middles.
  static intvector cellof(vector3 p, float shift) {
    const auto cell = [=](double value) { return trunctoint(std::floor(value + shift + 0.5)); };
    return {cell(p.x), cell(p.y), cell(p.z)};
  }

  void search(intvector cell, vector3 point) {
    const auto close = [](double p, double q) { return std::fabs(p - q) < tolerance; };
    // Vertex numbers start at 0, so this finds the first entry of the cell, or the place where it
    // would be.
    auto next = std::ranges::lower_bound(bycell_, std::pair(cell, 0));
    for (; next != bycell_.end() && next->first == cell; ++next) {
      const vector4& p = mesh_.positions[next->second];
      if (close(point.x, p.x) && close(point.y, p.y) && close(point.z, p.z)) {
        found_.push_back(next->second);
      }
    }
  }

  const model& mesh_;
  std::vector<std::pair<intvector, int>> bycell_;
  std::vector<int> found_;
};

// The sums of earlier calls are kept when the array is already there.
void ensuresharednormals(model& mesh) {
  if (!mesh.sharednormals.isnull()) return;
  mesh.sharednormals = mesh.pool().allocatearray(mesh.drawnvertexcount, vector4());
}

// Takes the normal by which the vertex is lit at present, adds the neighbour's and stores the sum
// apart. The model's own normals are left alone.
void sharenormal(model& mesh, int vertex, const vector4& neighbour) {
  mesh.sharednormals[vertex] = mesh.lightingnormal(vertex);
  addnormal(mesh.sharednormals[vertex], neighbour);
}

}  // namespace

vector3 facedirection(const model& mesh, int face) {
  const auto [a, b, c] = mesh.cornersof(face);
  const vector3 origin = mesh.positions[a].xyz();
  const vector3 g = cross(mesh.positions[b].xyz() - origin, mesh.positions[c].xyz() - origin);
  const float length = std::sqrt(dot(g, g));
  // Dividing by this length would make NaN. Callers recognise a face of no area by the zero
  // vector.
  if (length == 0) return {};
  return {g.x / length, g.y / length, g.z / length};
}

// Only drawn vertices count. The horizontal radius is measured from the y axis and the other from
// the origin. Without vertices the least values stay above the greatest, so contains finds no
// point inside.
void computebounds(model& mesh) {
  vector3 least{INT16_MAX, INT16_MAX, INT16_MAX};
  vector3 most{INT16_MIN, INT16_MIN, INT16_MIN};
  float hsquared = 0;
  float squared = 0;
  for (const vector4& p : mesh.drawnvertices()) {
    least = minimum(least, p.xyz());
    most = maximum(most, p.xyz());
    const float horizontal = p.z * p.z + p.x * p.x;
    hsquared = std::max(hsquared, horizontal);
    squared = std::max(squared, p.y * p.y + horizontal);
  }
  const auto narrow = [](auto value) { return int16_t(trunctoint(value)); };
  // Adding 0.99 before truncating rounds up all but the smallest fractions: a square of 25 gives
  // 5, and 26 gives 6.09 and so 6.
  const auto radius = [&](double square) { return narrow(std::sqrt(square) + 0.99F); };
  mesh.bounds = {.hradius = radius(hsquared),
                 .radius = radius(squared),
                 .miny = narrow(least.y),
                 .maxy = narrow(most.y),
                 .minx = narrow(least.x),
                 .maxx = narrow(most.x),
                 .minz = narrow(least.z),
                 .maxz = narrow(most.z)};
  mesh.boundsvalid = true;
}

void computenormals(model& mesh) {
  if (!mesh.haspool()) return;
  const auto normals = mesh.pool().allocatearray(mesh.drawnvertexcount, vector4());
  mesh.facenormals = mesh.pool().allocatearray(mesh.facecount, vector4());
  mesh.normals = normals;
  bool pointless = false;
  for (int face = 0; face < mesh.facecount; ++face) {
    const vector3 g = facedirection(mesh, face);
    if (mesh.rendertypeof(face) == smoothface) {
      // A face of no area has no direction to lend its corners.
      if (g == vector3()) {
        pointless = true;
        continue;
      }
      for (const int vertex : mesh.cornersof(face)) addnormal(normals[vertex], {g.x, g.y, g.z, 1});
    } else if (mesh.rendertypeof(face) == flatface) {
      mesh.facenormals[face] = {g.x, g.y, g.z, 1};  // as flatnormal makes it
    }
  }
  // A vertex that only faces of no area use still has a normal, of no direction.
  if (pointless) {
    for (int face = 0; face < mesh.facecount; ++face) {
      if (mesh.rendertypeof(face) != smoothface) continue;
      for (const int vertex : mesh.cornersof(face)) {
        if (normals[vertex].w == 0) normals[vertex].w = 1;
      }
    }
  }
  for (vector4& sum : normals.span()) {
    // The mean is not brought back to length 1. Perpendicular directions (1, 0, 0) and (0, 1, 0)
    // give (0.5, 0.5, 0), so a sharp edge is lit more weakly than a level surface.
    if (sum.w != 0) sum = {sum.x / sum.w, sum.y / sum.w, sum.z / sum.w, 1};
  }
}

void light(model& mesh) {
  if (mesh.fhsl.isnull()) return;
  ensurenormals(mesh);
  if (mesh.litcolours.isnull()) {
    mesh.litcolours = mesh.pool().allocatearray(mesh.facecount, percorner<uint32_t>());
  }
  for (int face = 0; face < mesh.facecount; ++face) lightface(mesh, face);
  // Once these are released, droplitcolours leaves the lit colours in place, as they could not be
  // made again.
  if ((mesh.functionmask & FM_KEEPCOLOURS) == 0) mesh.fhsl.release();
}

uint32_t pointlightterm(const rendercontext& context, std::span<const vector3> lightpositions,
                        vector3 position, const vector4& sum, uint32_t colour) {
  if (context.lightcount == 0) return colour;
  const vector3 normal = meanof(sum);
  int64_t red = redof(colour);
  int64_t green = greenof(colour);
  int64_t blue = blueof(colour);
  for (int i = 0; i < context.lightcount; ++i) {
    const contextlight& source = context.pointlights[i];
    const vector3 way = lightpositions[i] - position;
    const double squared = dot(way, way);
    const float along = normal.x * way.x + normal.y * way.y + normal.z * way.z;  // not dot's order
    const double cosine = along / std::sqrt(squared);
    const int64_t weight = pointlightweight(source.strength, squared, cosine);
    const auto gain = [&](auto channelof) {
      // The gain is taken from the colour passed in, not from the running sum, so the order of the
      // lights does not matter. A weight of 256 from a channel of 255 on one of 128 adds 256 * 127
      // >> 8 = 127.
      return weight * (channelof(source.colour) * channelof(colour) >> 8) >> 8;
    };
    red += gain(redof);
    green += gain(greenof);
    blue += gain(blueof);
  }
  const auto clamped = [](int64_t sum) {
    return int(std::clamp<int64_t>(sum, leastchannel, mostchannel));
  };
  return argb(alphaof(colour), clamped(red), clamped(green), clamped(blue));
}

void sharelight(model& a, model& b, vector3 offset) {
  if ((a.functionmask & b.functionmask & FM_SHARELIGHT) == 0) {
    throw IllegalStateException(
        {"Can't sharelight if functionmask does not contain FM_SHARELIGHT"});
  }
  // Both are computed anew even if present, so the search and the sums use the current vertices.
  for (model* mesh : {&a, &b}) {
    computebounds(*mesh);
    computenormals(*mesh);
  }
  vertexfinder partners(b);
  for (int i = 0; i < a.drawnvertexcount; ++i) {
    // Brings the vertex into the space of b: with an offset of 128 along x, a vertex of a at x =
    // 130 is looked for at x = 2.
    const vector3 point = a.positions[i].xyz() - offset;
    if (a.normals[i].w == 0 || !contains(b.bounds, point)) continue;
    for (const int j : partners.at(point)) {
      ensuresharednormals(a);
      ensuresharednormals(b);
      // Each side receives the other's own normal, never its shared sum, so what b took from a
      // does not flow back into a.
      sharenormal(a, i, b.normals[j]);
      sharenormal(b, j, a.normals[i]);
    }
  }
}

}  // namespace tempera
