#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "ground/heightgrid.h"
#include "ground/shadowmap.h"
#include "ground/tile.h"
#include "matrix/vector.h"
#include "rendercontext/resource.h"
#include "runtime/checks.h"
#include "util/intrusivelist.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/scalararray.h"

namespace tempera {

class renderer;

inline constexpr uint32_t GROUND_FLAGKIND = 0x08;  // water textures are translucent
inline constexpr uint32_t GROUND_SHADOWS = 0x10;
inline constexpr uint32_t GROUND_PLAIN = 0x20;  // no shadows, and no textures with texel alpha

// The texture kinds that are translucent under GROUND_FLAGKIND. Only the first is never tinted.
inline constexpr uint8_t clearwaterkind = 4;
inline constexpr uint8_t tintedwaterkind = 8;

// Both grids have a run of height + 1 values for each x from 0 to width.
struct groundshape {
  int32_t width;
  int32_t height;
  std::span<const int32_t> heights;
  std::span<const int32_t> normalheights;  // whose slopes are lit
  int32_t tilesize;
  uint32_t flags;
};

// A list of triangles: each array has an entry for every corner. See java/host/fa.java.
struct tileshape {
  static constexpr int32_t none = -1;  // in place of a colour or texture

  optionalspan<int32_t> x{};
  optionalspan<int32_t> y{};
  optionalspan<int32_t> z{};
  optionalspan<int32_t> fogdepth{};
  optionalspan<int32_t> colour{};
  optionalspan<int32_t> secondcolour{};
  optionalspan<int32_t> textureid{};
  optionalspan<int32_t> scale{};
  uint32_t fogdepthcolour = 0;
  uint32_t fogdepthrange = 0;
  bool marked = false;
};

struct lightshape {
  int32_t id;
  intvector position;
  int32_t radius;
  uint32_t colour;
  optionalspan<int32_t> cover;  // for each tile within reach: 0, or a sideclass
};

// The tiles from `first` up to, but without, `last`, seen from above with z running up the screen.
struct mapview {
  int32_t left;
  int32_t top;
  int32_t scale;  // pixels to a tile, in 24.8 fixed point
  groundpoint first;
  groundpoint last;
};

// A terrain of square tiles, each a small mesh that stands on the height grid.
class ground : public resource {
 public:
  static constexpr const char* noun = "ground";
  static constexpr int maxlights = 255;

  ground(rendercontext& context, memorymanager& pool, const groundshape& shape);

  const heightgrid& heights() const { return heights_; }
  int32_t heightat(int32_t x, int32_t z) const { return heights_.heightat(x, z); }
  int32_t vertexheight(groundpoint vertex) const;

  // Null off the ground, and where none is built.
  tile* findtile(groundpoint at) const {
    return heights_.hastile(at) ? tiles_[heights_.tileindex(at)].get() : nullptr;
  }

  // Building. The first two are refused after the third.

  void raiseshade(groundpoint vertex, int32_t shade);
  void buildtile(groundpoint at, const tileshape& shape);
  void releaselighting();

  // Point lights.

  void addlight(const lightshape& shape);
  void removelight(int32_t id);

  // For every light, the oldest first.
  void setlightintensities(const optionalspan<float>& intensities);

  // Shadows. A mask falls where the context's light casts `position` onto the plane y = 0.

  bool hasshadows() const { return shadowmap_.has_value(); }
  void addshadow(const shadowmask& mask, intvector position);
  void removeshadow(const shadowmask& mask, intvector position);

  // The outline of a tile that has any flag. The ground itself need not take shadows.
  void getfootprint(groundpoint at, shadowslot& slot) const;

  // Drawing.

  void drawtile(renderer& into, groundpoint at);

  // The tiles whose x is `row` past the first; `visible` has a byte for each.
  void drawmap(renderer& into, const mapview& view, int32_t row,
               std::span<const uint8_t> visible) const;

 private:
  friend class tilebuilder;
  friend class tiledrawer;

  // Whether a texture of this description is drawn translucent.
  bool isspecial(const textureinfo& info) const {
    return (flags_ & GROUND_FLAGKIND) != 0 &&
           (info.kind == clearwaterkind || info.kind == tintedwaterkind);
  }

  void requirelighting() const;
  groundpoint shadowcell(intvector position) const;
  void lighttile(groundpoint at, const pointlight& light, intvector position, int32_t reach,
                 int32_t cover);

  uint32_t flags_;
  int shadowcellshift_;
  heightgrid heights_;
  heightgrid normalheights_;        // whose slopes shade the tiles and weigh the lights
  allocatedmemory<uint8_t> shade_;  // of each grid vertex; null once the lighting is released
  scalararray<std::unique_ptr<tile>> tiles_;
  std::optional<shadowmap> shadowmap_;
  std::array<pointlight, maxlights> lights_;
  intrusivelist<pointlight> freelights_;    // the longest unused first
  intrusivelist<pointlight> activelights_;  // the oldest first
};

}  // namespace tempera
