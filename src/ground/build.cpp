/*
 * Turns the corner arrays of a tile shape into a stored tile with its vertices, triangles and lit
 * colours. buildtile checks the request and hands it to a tilebuilder, which lays down the four
 * tile corners first and then makes one triangle from every three shape corners. Each corner gets
 * its light by blending the normals and shades of the grid vertices around the tile. Light and
 * depth fog are thus fixed at build time, and a later change to either shows only once the tile is
 * built again.
 */
#include <algorithm>
#include <array>
#include <memory>

#include "ground/ground.h"
#include "ground/tilemesh.h"
#include "rasterizer/trianglesetup.h"
#include "rendercontext/shading.h"
#include "renderer/corners.h"
#include "renderer/fillerchoice.h"
#include "util/arithmetic.h"
#include "util/colour.h"

namespace tempera {
namespace {

// The level of light, of 128, on a vertex without shade.
constexpr int unshadedlevel = 74;

// What a grid vertex, or a point between four, brings to the colours there.
struct surface {
  // A shade of 20 gives 54. A shade above 74 gives a negative level, which cornercolour raises to
  // 0 before it tints a texture.
  int32_t level() const { return int32_t(unshadedlevel - wrapping(shade)); }

  vector3 normal;
  int32_t shade;
};

template <class Predicate>
bool allcorners(std::span<const int32_t> values, int first, Predicate holds) {
  return std::ranges::all_of(values.subspan(first, 3), holds);
}

bool allequal(std::span<const int32_t> values, int first, int32_t value) {
  return allcorners(values, first, [=](int32_t each) { return each == value; });
}

int32_t valueor(const optionalspan<int32_t>& values, int corner, int32_t absent) {
  return values ? (*values)[corner] : absent;
}

// The marker for no colour becomes 0, so it is not cut to 16 bits and taken for a real colour.
uint16_t hslof(int32_t colour) { return colour == tileshape::none ? 0 : uint16_t(colour); }

// The shape with every array cut to the length of x.
tileshape checked(tileshape shape) {
  // buildtile has already made sure that x is given and not empty. The arrays tested below may be
  // absent; z, colour and textureid go through the length check unconditionally.
  const auto corners = std::ssize(*shape.x);
  requirerange("corner count", corners, 0, maxtilecorners);
  if (corners % 3 != 0) throw IllegalArgumentException({"corner count is no multiple of 3"});
  shape.z = requirelength("z", shape.z, corners);
  shape.colour = requirelength("colour", shape.colour, corners);
  shape.textureid = requirelength("texture", shape.textureid, corners);
  if (shape.y) shape.y = requirelength("y", shape.y, corners);
  if (shape.fogdepth) shape.fogdepth = requirelength("fogDepth", shape.fogdepth, corners);
  if (shape.secondcolour) {
    shape.secondcolour = requirelength("mapColour", shape.secondcolour, corners);
  }
  if (shape.scale) shape.scale = requirelength("textureScale", shape.scale, corners);
  return shape;
}

}  // namespace

// Turns a shape into a tile. A corner is an index into the shape's arrays, and a triangle is named
// by its first corner.
class tilebuilder {
 public:
  tilebuilder(const ground& owner, groundpoint at, const tileshape& shape);

  std::unique_ptr<tile> build();

 private:
  tiletriangle maketriangle(int first);
  bool istextured(int first) const;
  trianglekind texturedkind(int first) const;
  uint8_t addvertex(int corner);
  tiletexture maketexture(int corner) const;
  surface surfaceat(int corner) const;
  uint32_t cornercolour(int corner, const surface& under, uint16_t textureid) const;
  uint32_t light(const surface& under, uint32_t rgb, int fogfactor) const;

  // The corner of the tile that a corner of the shape lies on; `tilecornercount` for none.
  int tilecornerof(int corner) const {
    int i = 0;
    while (i < tilecornercount &&
           ((*shape_.x)[corner] != cornerx[i] * size_ || (*shape_.z)[corner] != cornerz[i] * size_))
      ++i;
    return i;
  }

  const ground& ground_;
  const rendercontext& context_;
  const groundpoint at_;
  // Must stay declared before hidden_ and keepsfogdepths_, whose initialisers read the checked
  // arrays. Taking the maximum fog depth also needs at least one corner, which buildtile ensures.
  const tileshape shape_;
  const int32_t size_;
  const bool hidden_;
  const bool keepsfogdepths_;
  std::array<surface, tilecornercount> surfaces_{};
  tilemesh mesh_;
  bool special_ = false;
};

tilebuilder::tilebuilder(const ground& owner, groundpoint at, const tileshape& shape)
    : ground_(owner),
      context_(owner.context()),
      at_(at),
      shape_(checked(shape)),
      size_(owner.heights_.tilesize()),
      hidden_(std::ranges::count(*shape_.colour, tileshape::none) == std::ssize(*shape_.x)),
      keepsfogdepths_(shape_.fogdepth && shape_.fogdepthrange != 0 &&
                      std::ranges::max(*shape_.fogdepth) > 0),
      mesh_(owner.heights_, at) {
  // Vertices 0 to 3 are the tile corners, in the order of cornerx and cornerz. addvertex
  // overwrites them by that index, and the height fog test in tiledrawer reads the first four as
  // the corners of the tile.
  for (int i = 0; i < tilecornercount; ++i) {
    const groundpoint vertex{at.x + cornerx[i], at.z + cornerz[i]};
    surfaces_[i] = {owner.normalheights_.normal(vertex),
                    owner.shade_[owner.heights_.vertexindex(vertex)]};

    // A corner of the tile that no triangle uses stays at y = 0, and is still tested for depth.
    mesh_.vertices.push_back(
        mesh_.vertexat({float(cornerx[i] * size_), float(cornerz[i] * size_)}, 0, 0));
    mesh_.vertices.back().y = 0;
  }
}

std::unique_ptr<tile> tilebuilder::build() {
  for (int first = 0; first < std::ssize(*shape_.x); first += 3) {
    mesh_.triangles.push_back(maketriangle(first));
  }
  requirerange("vertex count", std::ssize(mesh_.vertices), 0, maxtilevertices);
  // Groups the triangles by kind, while those of one kind keep the order in which the shape gave
  // them.
  std::ranges::stable_sort(mesh_.triangles, {}, &tiletriangle::kind);
  if (hidden_ && !shape_.secondcolour) mesh_.triangles.clear();  // no colour for the map either

  auto built = std::make_unique<tile>();
  mesh_.store(ground_.pool(), *built);
  built->unsplit = built->triangles;
  // Read after the loop, because maketriangle sets special_ as it meets the textures.
  built->flags = (shape_.marked ? TILE_MARKED : 0) | (hidden_ ? TILE_HIDDEN : 0) |
                 (special_ ? TILE_SPECIALTEXTURE : 0);
  return built;
}

tiletriangle tilebuilder::maketriangle(int first) {
  const bool textured = !hidden_ && istextured(first);
  tiletriangle triangle{};
  if (allequal(*shape_.colour, first, tileshape::none)) {
    triangle.kind = trianglekind::hidden;
  } else {
    triangle.kind = textured ? texturedkind(first) : trianglekind::untextured;
  }

  // Stretches 0 to size_ over 0 to lasttexel, so a corner on the far edge lands on the last texel
  // and not one past it.
  const auto texcoord = [&](int32_t within) { return float(within) * lasttexel / float(size_); };
  for (int i = 0; i < 3; ++i) {
    const int corner = first + i;
    triangle.textures[i] = maketexture(corner);
    const surface under = surfaceat(corner);
    const uint32_t colour =
        cornercolour(corner, under, textured ? triangle.textures[i].id : notexture);
    // With map colours given, the map gets its own colour, lit but without depth fog. Otherwise it
    // repeats the ground colour.
    const uint16_t maphsl = hslof(valueor(shape_.secondcolour, corner, 0));
    triangle.corners[i] = {
        .colour = colour,
        .mapcolour =
            shape_.secondcolour ? light(under, shadehsl(maphsl, under.level()), leastfog) : colour,
        .u = texcoord((*shape_.x)[corner]),
        .v = texcoord((*shape_.z)[corner]),
        .vertex = addvertex(corner)};
  }

  if (triangle.istextured() && (ground_.flags_ & GROUND_FLAGKIND) != 0) {
    // Only the first texture is asked, as in the drawer, and one such triangle marks the whole
    // tile.
    const textureinfo* info = context_.findtextureinfo(triangle.textures[0].id);
    special_ |= info != nullptr && ground_.isspecial(*info);
  }
  return triangle;
}

bool tilebuilder::istextured(int first) const {
  const auto isgiven = [](int32_t id) { return id != tileshape::none; };
  // A texture that is not found counts as plain, so it does not turn the triangle untextured here.
  const auto isplain = [&](int32_t id) {
    const textureinfo* info = context_.findtextureinfo(uint16_t(id));
    return info == nullptr || !info->texelalpha;
  };
  // One corner without a texture is enough to make the whole triangle untextured.
  return allcorners(*shape_.textureid, first, isgiven) &&
         ((ground_.flags_ & GROUND_PLAIN) == 0 || allcorners(*shape_.textureid, first, isplain));
}

trianglekind tilebuilder::texturedkind(int first) const {
  const bool onetexture = allequal(*shape_.textureid, first, (*shape_.textureid)[first]);
  // With a tile size of 128, scales of 128 at all three corners, or none given, choose the clamp
  // kinds. Scales of 256 throughout choose remap if the texture is also the same, and triremap if
  // it is not.
  if (!shape_.scale || allequal(*shape_.scale, first, size_)) {
    return onetexture ? trianglekind::clamp : trianglekind::triclamp;
  }
  const bool onescale = allequal(*shape_.scale, first, (*shape_.scale)[first]);
  return onetexture && onescale ? trianglekind::remap : trianglekind::triremap;
}

// On a corner of the tile the last vertex given counts; elsewhere the first.
uint8_t tilebuilder::addvertex(int corner) {
  const uint16_t fogdepth = keepsfogdepths_ ? (*shape_.fogdepth)[corner] : 0;
  const vector4 vertex = mesh_.vertexat({float((*shape_.x)[corner]), float((*shape_.z)[corner])},
                                        valueor(shape_.y, corner, 0), fogdepth);
  // A point inside the tile goes to the mesh for an index; a point on a tile corner reuses the
  // slot made for it in the constructor.
  const int index = tilecornerof(corner);
  if (index == tilecornercount) return mesh_.addvertex(vertex);
  mesh_.vertices[index] = vertex;
  return uint8_t(index);
}

// The offsets carry the texture on from the tiles before this one.
tiletexture tilebuilder::maketexture(int corner) const {
  const int32_t scale = valueor(shape_.scale, corner, 0);
  // Texels of the texture that one tile covers: a scale of twice the tile size halves them, and 0
  // counts as the tile size. The offsets keep only the low 8 bits, so with 64 texels the tile at x
  // = 3 starts at 192 and the one at x = 4 at 0 again.
  const auto texels = uint32_t(int64_t(texturesize) * size_ / (scale == 0 ? size_ : scale));
  return {.id = uint16_t((*shape_.textureid)[corner]),
          .scale = uint16_t(4 * texels),
          .uoffset = uint8_t(at_.x * texels),
          .voffset = uint8_t(at_.z * texels)};
}

surface tilebuilder::surfaceat(int corner) const {
  const int index = tilecornerof(corner);
  if (index != tilecornercount) return surfaces_[index];
  const auto between = [&](const surface& from, const surface& to, int32_t within) {
    // Between shades 10 and 30, at 64 of 128, the rise is 20 * 64 >> 7 = 10, giving 20. The shift
    // stands for division by the tile size, so the two must agree.
    const wrapping rise = (wrapping(to.shade) - from.shade) * within >> ground_.heights_.tileshift;
    return surface{from.normal + (to.normal - from.normal) * (float(within) / float(size_)),
                   int32_t(from.shade + rise)};
  };
  const int32_t x = (*shape_.x)[corner];
  // Corners 0 and 1 bound the edge at z = 0, and 3 and 2 the opposite edge. Both are blended along
  // x first, then with each other along z.
  return between(between(surfaces_[0], surfaces_[1], x), between(surfaces_[3], surfaces_[2], x),
                 (*shape_.z)[corner]);
}

uint32_t tilebuilder::cornercolour(int corner, const surface& under, uint16_t textureid) const {
  uint32_t rgb = shadehsl(hslof((*shape_.colour)[corner]), under.level());
  if (const textureinfo* info = context_.findtextureinfo(textureid)) {
    const uint8_t tint = info->kind == clearwaterkind ? 0 : info->tint;
    rgb = texturetint(rgb, std::max(under.level(), 0), tint, info->brighten);
  }

  const uint32_t depth = std::min<uint16_t>(valueor(shape_.fogdepth, corner, 0), 255);
  // A depth of 51 in a range of 102 gives 51 * 255 / 102 = 127 before clamping. Zero is tested
  // first because it would be divided by.
  const int fog =
      shape_.fogdepthrange == 0 ? 0 : clampfogfactor(depth * 255 / shape_.fogdepthrange);
  // Here fog grows with depth, while a stored factor falls toward mostfog as fog thickens, so the
  // value is mirrored.
  const uint32_t colour = light(under, rgb, mostfog + leastfog - fog);
  // A textured corner leaves the mixing to the filler, which has the factor in the alpha. An
  // untextured one is mixed now, and keeps its alpha because the drawer still tests it.
  if (textureid != notexture) return colour;
  return (colour & alphamask) | blendcolour(colour, shape_.fogdepthcolour, fog);
}

uint32_t tilebuilder::light(const surface& under, uint32_t rgb, int fogfactor) const {
  const auto [x, y, z] = under.normal;
  // The factor is halved to fit 7 bits, 200 becoming 100. The drawer compares against mostfog
  // halved in the same way.
  return lambert(context_, {x, y, z, 1}, rgb) | argb(uint8_t(fogfactor) >> 1, 0, 0, 0);
}

void ground::buildtile(groundpoint at, const tileshape& shape) {
  // An empty shape leaves the tile already there as it was; it does not clear it.
  if (!shape.x || shape.x->empty()) return;
  requirelighting();
  heights_.requiretile(at);
  // The old tile is replaced only once the new one is complete, so a shape refused during the
  // build leaves it standing.
  tiles_[heights_.tileindex(at)] = tilebuilder(*this, at, shape).build();
}

}  // namespace tempera
