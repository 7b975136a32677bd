#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ground/ground.h"
#include "rendercontext/drawbuffer.h"
#include "renderer/renderer.h"
#include "support/stage.h"

namespace tempera {

using ints = std::vector<int32_t>;
using heightrule = std::function<int32_t(int x, int z)>;

inline int32_t level(int, int) { return 0; }

// The heights of `size` x `size` tiles.
inline ints gridof(int size, const heightrule& rule) {
  ints grid;
  for (int x = 0; x <= size; ++x) {
    for (int z = 0; z <= size; ++z) grid.push_back(rule(x, z));
  }
  return grid;
}

// The arrays of a tile, at first a square of 128 cut along z = x. Each is repeated to the length of
// x, and an empty one is null.
struct tilearrays {
  static constexpr int32_t white = 127;

  ints x{0, 128, 128, 0, 128, 0};
  ints z{0, 0, 128, 0, 128, 128};
  ints y{};
  ints fogdepth{};
  ints colour{white};
  ints secondcolour{};
  ints texture{-1};
  ints scale{};
  uint32_t fogdepthcolour = 0;
  uint32_t fogdepthrange = 0;
  bool marked = false;
};

// A ground of 4 x 4 tiles under ambient light alone. The camera looks straight down on tile (1, 1),
// which fills the target at a pixel to a unit, with z running up. Texture n is a grey of n; only
// `notfound` is missing, and the description of each is `descriptions(n)`.
struct groundstage : stage {
  static constexpr int size = 4;
  static constexpr groundpoint middle{1, 1};
  static constexpr int32_t notfound = 999;
  static constexpr float altitude = 512;

  groundstage() : stage(128, 128) {
    static_cast<matrix&>(camera) = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {-192, 192, altitude}};
    context.lightcolour = 0xFFFFFF;
    context.lightambient = 1;
    host.oninfo = [this](uint16_t id) {
      if (id != notfound) context.textures()->storeinfo(id, descriptions(id));
      return id != notfound;
    };
    host.ontexture = [this](uint16_t id) {
      if (id == notfound) return false;
      pool.allocatearray<uint8_t>(1);  // moves the arena when that is restless
      const std::vector<uint32_t> image(size_t(texturesize) * texturesize, id * 0x010101U);
      context.textures()->store(id, descriptions(id), image);
      return true;
    };
    create();
  }

  void create(uint32_t flags = 0, const heightrule& rule = level, int32_t tilesize = 128) {
    const ints grid = gridof(size, rule);
    terrain = std::make_unique<ground>(context, pool,
                                       groundshape{size, size, grid, grid, tilesize, flags});
  }

  tile& build(tilearrays arrays = {}, groundpoint at = middle) {
    const auto filled = [&](ints& values) -> optionalspan<int32_t> {
      if (values.empty()) return {};
      for (size_t i = 0; values.size() < arrays.x.size(); ++i) values.push_back(int32_t(values[i]));
      return values;
    };
    terrain->buildtile(
        at, {filled(arrays.x), filled(arrays.y), filled(arrays.z), filled(arrays.fogdepth),
             filled(arrays.colour), filled(arrays.secondcolour), filled(arrays.texture),
             filled(arrays.scale), arrays.fogdepthcolour, arrays.fogdepthrange, arrays.marked});
    return *terrain->findtile(at);
  }

  // Gives the number of triangles that reached a filler.
  uint32_t draw(groundpoint at = middle) {
    trianglecount = 0;
    terrain->drawtile(painter, at);
    return trianglecount;
  }

  std::function<textureinfo(uint16_t)> descriptions = [](uint16_t) { return textureinfo{}; };
  renderer painter{context, 0, maxtilevertices};
  std::unique_ptr<ground> terrain;
};

}  // namespace tempera
