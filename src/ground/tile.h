#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "matrix/vector.h"
#include "util/intrusivelist.h"
#include "util/memorymanager/allocatedmemory.h"

namespace tempera {

// Triangles index their vertices with a byte.
inline constexpr int maxtilevertices = 256;
inline constexpr int maxtilecorners = 256;

// The corners of a tile, in tile sizes from its origin. They are its first vertices.
inline constexpr int tilecornercount = 4;
inline constexpr std::array<int, tilecornercount> cornerx{0, 1, 1, 0};
inline constexpr std::array<int, tilecornercount> cornerz{0, 0, 1, 1};

// A tile draws its triangles in this order. A clamped texture spans the tile; a remapped one
// repeats at a scale of its own.
enum class trianglekind : uint8_t {
  triremap,  // a texture for each corner, blended
  triclamp,
  remap,  // one texture
  clamp,
  untextured,
  hidden,  // shows only in the map
};

// The part of a tile that a light covers or a triangle lies in. Java passes these numbers.
enum class sideclass : uint8_t {
  whole = 1,
  belowrising = 2,   // z <= x
  belowfalling = 3,  // x + z <= 128, whatever the tile size
  aboverising = 4,
  abovefalling = 5,
};

enum class diagonal { rising, falling };

struct tilecorner {
  uint32_t colour;  // lit; the alpha byte is half the factor of height fog
  uint32_t mapcolour;
  float u;  // 128 to a texel
  float v;
  uint8_t vertex;
};

struct tiletexture {
  uint16_t id;
  uint16_t scale;   // of a remapped texture: 512 for one repeat to a tile
  uint8_t uoffset;  // texels
  uint8_t voffset;
};

struct tiletriangle {
  bool istextured() const { return kind < trianglekind::untextured; }
  int texturecount() const { return kind < trianglekind::remap ? 3 : int(istextured()); }

  std::array<tilecorner, 3> corners;
  std::array<tiletexture, 3> textures;
  // Of a piece cut from a triangle of three textures: that triangle's vertices, to which the
  // textures belong, so that the pieces blend them as the whole did.
  std::optional<std::array<uint8_t, 3>> blendvertices;
  trianglekind kind;
  sideclass side = sideclass::whole;
};

struct pointlight : listnode {
  int32_t id = 0;
  int16_t intensity = 0;  // of 256; outlasts the light, until the slot's next one is given its own
  uint32_t colour = 0;
};

// A point light as it falls on one tile.
struct tilelight {
  const pointlight* light;
  std::array<int16_t, tilecornercount> weights;  // of 256, at each corner of the tile
  sideclass cover;
};

class tilelights {
 public:
  bool empty() const { return count_ == 0; }
  std::span<const tilelight> span() const { return {slots_.data(), count_}; }

  // Does nothing when every slot is taken.
  void add(const tilelight& light);
  void remove(const pointlight& light);

 private:
  std::array<tilelight, 4> slots_{};
  size_t count_ = 0;
};

// Where a tile's shadow texels are in a strip that it shares with other tiles.
struct shadowregion {
  allocatedmemory<uint8_t> shadowblock;  // null until the tile is drawn with a shadow
  int shadowoffset = 0;
};

inline constexpr uint8_t TILE_MARKED = 0x01;
inline constexpr uint8_t TILE_HIDDEN = 0x02;  // no triangle is drawn in perspective
inline constexpr uint8_t TILE_SPECIALTEXTURE = 0x08;

struct tile {
  bool issplit() const { return triangles.data() != unsplit.data(); }
  std::span<tiletriangle> visibletriangles() const { return triangles.span().first(visiblecount); }

  // World space. The w of each is its fog depth.
  allocatedmemory<vector4> vertices;

  // Ordered by kind. The two share their elements until the tile is split; the map shows `unsplit`.
  allocatedmemory<tiletriangle> triangles;
  allocatedmemory<tiletriangle> unsplit;

  tilelights lights;
  shadowregion shadow;
  int visiblecount = 0;  // the triangles before the hidden ones
  uint8_t flags = 0;
};

}  // namespace tempera
