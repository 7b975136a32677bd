#include "ground/splitground.h"

#include <algorithm>
#include <array>

#include "ground/tilemesh.h"
#include "util/arithmetic.h"
#include "util/bytes.h"
#include "util/colour.h"

namespace tempera {
namespace {

// x + z on the falling diagonal.
constexpr float fallingsum = 128;

// The same triangle, starting at another corner.
tiletriangle startingat(tiletriangle triangle, int corner) {
  const auto rotate = [&](auto& all) { std::rotate(all.begin(), all.begin() + corner, all.end()); };
  rotate(triangle.corners);
  rotate(triangle.textures);
  return triangle;
}

int32_t between(int32_t from, int32_t to, float fraction) {
  return int32_t(wrapping(from) + trunctoint(float(to - from) * fraction));
}

class splitter {
 public:
  splitter(const tile& source, diagonal line, const heightgrid& heights, groundpoint at)
      : mesh(heights, at), falling_(line == diagonal::falling) {
    assignelements(mesh.vertices, source.vertices.span());
  }

  // Adds a triangle to the mesh, in pieces that do not cross the diagonal.
  void add(const tiletriangle& triangle) {
    std::array<float, 3> sides{};
    for (int i = 0; i < 3; ++i) sides[i] = sideof(positionof(triangle.corners[i]));
    if (std::ranges::min(sides) >= 0 || std::ranges::max(sides) <= 0) {
      mesh.triangles.push_back(triangle);
    } else if (const auto* online = std::ranges::find(sides, 0.0F); online != sides.end()) {
      splitintwo(triangle, int(online - sides.begin()));
    } else {
      const auto together = [&](int a, int b) { return (sides[a] < 0) == (sides[b] < 0); };
      splitinthree(triangle, together(0, 1) ? 0 : (together(1, 2) ? 1 : 2));
    }
  }

  sideclass classify(const tiletriangle& triangle) const {
    const auto all = [&](auto holds) {
      return std::ranges::all_of(triangle.corners,
                                 [&](const tilecorner& each) { return holds(positionof(each)); });
    };
    if (falling_) {
      // The margins take in the rounding of the cuts.
      if (all([](tilepoint p) { return p.x + p.z <= 128.001F; })) return sideclass::belowfalling;
      if (all([](tilepoint p) { return p.x + p.z >= 127.99F; })) return sideclass::abovefalling;
    } else {
      if (all([](tilepoint p) { return p.z >= p.x; })) return sideclass::aboverising;
      if (all([](tilepoint p) { return p.z <= p.x; })) return sideclass::belowrising;
    }
    return sideclass::whole;
  }

  tilemesh mesh;

 private:
  tilepoint positionof(const tilecorner& corner) const {
    return mesh.positionof(mesh.vertices[corner.vertex]);
  }

  // Negative below the diagonal, 0 on it.
  float sideof(tilepoint p) const { return falling_ ? (p.x + p.z) - fallingsum : p.z - p.x; }

  // The corner `first` is on the diagonal.
  void splitintwo(const tiletriangle& whole, int first) {
    const auto& [a, b, c] = startingat(whole, first).corners;
    const tilecorner cut = splitedge(b, c);
    addpiece(whole, first, {a, b, cut});
    addpiece(whole, first + 1, {cut, c, a});
  }

  // The corner before `first` is alone on its side.
  void splitinthree(const tiletriangle& whole, int first) {
    const auto& [a, b, c] = startingat(whole, first).corners;
    const tilecorner cut = splitedge(b, c);
    const tilecorner second = splitedge(c, a);
    addpiece(whole, first, {a, b, cut});
    addpiece(whole, first + 1, {cut, c, second});
    addpiece(whole, first + 2, {second, a, cut});
  }

  // A piece of one texture has the whole's. A piece of a blend keeps the three textures as the
  // whole had them, with the whole's vertices, for the blend to go on across the cut.
  void addpiece(const tiletriangle& whole, int firsttexture,
                const std::array<tilecorner, 3>& corners) {
    tiletriangle& piece = mesh.triangles.emplace_back(whole);
    piece.corners = corners;
    if (whole.texturecount() < 3) {
      piece.textures = startingat(whole, firsttexture % 3).textures;
    } else {
      piece.blendvertices = {whole.corners[0].vertex, whole.corners[1].vertex,
                             whole.corners[2].vertex};
    }
  }

  // The corner where an edge crosses the diagonal. It lies on the edge, so that the tile keeps its
  // shape, whatever the ground's height there; its alpha, a fog factor, is shared out as its
  // colour is.
  tilecorner splitedge(const tilecorner& from, const tilecorner& to) {
    const tilepoint p = positionof(from);
    const tilepoint q = positionof(to);
    const float dx = q.x - p.x;
    const float dz = q.z - p.z;
    const float f = falling_ ? ((fallingsum - p.x) - p.z) / (dz + dx) : (p.x - p.z) / (dz - dx);
    const vector4 start = mesh.vertices[from.vertex];
    const vector4 end = mesh.vertices[to.vertex];
    const auto fogdepth = uint16_t(between(int32_t(start.w), int32_t(end.w), f));
    const float y = start.y + (end.y - start.y) * f;
    const auto channel = [f](int a, int b) { return between(a, b, f) & 0xFF; };
    return {
        .colour = withalpha(maprgb(channel, from.colour, to.colour),
                            channel(alphaof(from.colour), alphaof(to.colour))),
        .mapcolour = 0,
        .u = from.u + (to.u - from.u) * f,
        .v = from.v + (to.v - from.v) * f,
        .vertex = mesh.addvertex(mesh.vertexatheight({p.x + f * dx, p.z + f * dz}, y, fogdepth))};
  }

  bool falling_;
};

}  // namespace

void splitground(tile& target, diagonal line, const heightgrid& heights, groundpoint at,
                 memorymanager& pool) {
  splitter split(target, line, heights, at);
  if (!target.issplit() && target.visiblecount > 0) {
    for (const tiletriangle& triangle : target.visibletriangles()) split.add(triangle);
    // The shadow texels go by position, so they serve the pieces as they served the whole.
    if (split.mesh.fits()) split.mesh.store(pool, target);
  }
  for (tiletriangle& triangle : target.visibletriangles()) triangle.side = split.classify(triangle);
}

}  // namespace tempera
