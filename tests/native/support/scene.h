/*
 * Builds models and particles straight from chosen colours and positions, draws them on a small
 * target and reads the pixels back. A test makes a model with `litmodel`, may add effects or
 * textures, and passes it to `show`, which blackens the target first; `seen`, `rgbat` and
 * `painted` then tell what is on it. Models take their arrays from the stage's pool, so they
 * belong to the scene that made them.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/draw.h"
#include "model/model.h"
#include "rendercontext/drawbuffer.h"
#include "renderer/renderer.h"
#include "support/stage.h"
#include "util/colour.h"

namespace tempera {

struct testface {
  percorner<vector3> points{};
  uint32_t colour = 0xFF808080;  // as lit
  uint16_t texture = notexture;
  uint8_t transparency = 0;
  uint8_t rendertype = smoothface;
};

// The corners of a face that covers the same pixels at any depth, among them `scene::seen`.
inline percorner<vector3> card(float depth) {
  // The size grows with the depth, so that the division by depth in the projection cancels it:
  // half is 21 at a depth of 512 and 42 at 1024.
  const float half = 21 * depth / 512;
  return {{{half, -half, depth}, {-half, -half, depth}, {-half, half, depth}}};
}

struct testparticle {
  vector3 position{};
  uint32_t colour = 0xFFFFFFFF;
  int32_t width = 6;  // pixels
  uint16_t texture = notexture;
  uint8_t priority = 0;
};

// A stage with a renderer, for models whose lit colours the test chooses.
struct scene : testing::Test, stage {
  explicit scene(int width = 64, int height = 48) : stage(width, height) {}

  // Textured faces must come first.
  model litmodel(const std::vector<testface>& faces) {
    model mesh(context, &pool);
    const int count = mesh.facecount = int(faces.size());
    // Faces share no vertices: corner c of face f is vertex 3 * f + c, so face 2 has 6, 7 and 8.
    // The indices have 16 bits, which limits a model to 21845 faces.
    mesh.vertexcount = mesh.drawnvertexcount = 3 * count;
    mesh.positions = pool.allocatearray<vector4>(mesh.vertexcount);
    mesh.litcolours = pool.allocatearray<percorner<uint32_t>>(count);
    mesh.texids = pool.allocatearray<uint16_t>(count);
    mesh.transparencies = pool.allocatearray<uint8_t>(count);
    mesh.rendertypes = pool.allocatearray<uint8_t>(count);
    int corner = 0;
    for (auto* indices : {&mesh.facea, &mesh.faceb, &mesh.facec}) {
      *indices = pool.allocatearray<uint16_t>(count);
      mesh.texcoords[corner] =
          pool.allocatearray(count, texcoord{1000.0F * corner, 100.0F * corner});
      for (int face = 0; face < count; ++face) {
        const auto [x, y, z] = faces[face].points[corner];
        (*indices)[face] = uint16_t(3 * face + corner);
        mesh.positions[3 * face + corner] = {x, y, z, 1};
      }
      ++corner;
    }
    for (int face = 0; face < count; ++face) {
      mesh.litcolours[face].fill(faces[face].colour);
      mesh.texids[face] = faces[face].texture;
      mesh.transparencies[face] = faces[face].transparency;
      mesh.rendertypes[face] = faces[face].rendertype;
      // Ends as the index of the last textured face plus one, so an untextured face before that
      // one is counted too: textures on faces 0 and 2 give 3.
      if (faces[face].texture != notexture) mesh.texturedfacecount = face + 1;
    }
    return mesh;
  }

  // Gives the model its only effects, all of them white.
  void seteffects(model& mesh, const std::vector<modeleffect>& effects) {
    mesh.effects = pool.copyarray(std::span(effects));
    mesh.effectparams = pool.allocatearray(std::ssize(effects), effectparams{0xFFFFFFFF});
  }

  // A texture of one colour.
  void addtexture(uint16_t id, uint32_t texel, textureinfo info = {}) {
    info.opaque = true;
    context.textures()->store(id, info, std::vector(size_t(texturesize) * texturesize, texel));
    context.findtexture(id);
  }

  void loadparticles(const std::vector<testparticle>& particles) {
    std::vector<int32_t> positions;
    std::vector<uint32_t> colours;
    std::vector<int32_t> sizes;
    std::vector<uint16_t> textures;
    std::vector<uint8_t> priorities;
    for (const testparticle& each : particles) {
      for (const int32_t value : trunctoint(each.position * 4096)) positions.push_back(value);
      colours.push_back(each.colour);
      // Grows with the depth to keep the width in pixels the same at any distance: 6 pixels at a
      // depth of 512 give 6 * 4 * 512 = 12288. The depth is truncated first, so one between 0 and
      // 1 gives a size of 0.
      sizes.push_back(each.width * 4 * int(each.position.z));
      textures.push_back(each.texture);
      priorities.push_back(each.priority);
    }
    scratch.particles.load({int(particles.size()), positions, colours, sizes, textures});
    scratch.particles.loadpriorities(priorities);
  }

  void clear() { std::ranges::fill(pixels, 0); }

  // Draws on a black target, and tells the number of triangles.
  int show(model& mesh, const drawrequest& request = {}) {
    clear();
    trianglecount = 0;
    draw(mesh, scratch, request);
    return int(trianglecount);
  }
  int show(model&& mesh, const drawrequest& request = {}) { return show(mesh, request); }

  uint32_t rgbat(int x, int y) { return at(x, y) & rgbmask; }
  uint32_t seen() { return rgbat(24, 16); }

  // Left, top, right and bottom of what is not black, the last two excluded; all 0 for nothing.
  std::array<int, 4> painted() {
    std::array<int, 4> box{INT32_MAX, INT32_MAX, 0, 0};
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) {
        if (rgbat(x, y) == 0) continue;
        // Rows are visited downwards, so the latest painted one sets the bottom without a
        // comparison. A single pixel at (24, 16) gives 24, 16, 25, 17.
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), y + 1};
      }
    }
    // A painted pixel makes the right edge at least 1, so 0 means that none was found.
    return box[2] == 0 ? std::array<int, 4>{} : box;
  }

  renderer scratch{context, 16, 48};
};

}  // namespace tempera
