#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/stage.h"

namespace tempera {

inline void PrintTo(const vector3& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

template <class T>
std::vector<int> ints(const allocatedmemory<T>& array) {
  return {array.span().begin(), array.span().end()};
}

inline testing::AssertionResult isnear(const vector4& actual, vector3 expected) {
  const vector3 error = actual.xyz() - expected;
  if (dot(error, error) < 1e-6F) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actual.xyz()) << " is not near "
                                     << testing::PrintToString(expected);
}

// A stage with a white light along z, and the descriptions of these textures and no others.
struct modeltest : testing::Test, stage {
  enum texture : uint16_t { plain = 1, tinted, alpha, hidden, clamping, repeating, unknown };

  modeltest() {
    context.setlight(0xFFFFFF, 0.5F, 0.25F, {0, 0, 1});
    context.lightambient = 0.5F;
    host.oninfo = [this](uint16_t id) {
      if (id >= unknown) return false;
      pool.allocatearray<uint8_t>(1);  // may move every array
      textureinfo info{};
      info.tint = id == tinted ? 128 : 0;
      info.texelalpha = id == alpha;
      info.hidden = id == hidden;
      info.kind = id == clamping || id == repeating ? 1 : 0;
      info.repeatu = info.repeatv = id == repeating;
      context.textures()->storeinfo(id, info);
      return true;
    };
  }

  // A model that has every array: a smooth and a flat face with textures, a hidden one with an
  // effect, and a vertex that is not drawn.
  static modelbuilder complete() {
    modelbuilder parts;
    parts.quad(-10, -20, 30, 40, 50, 0x1234).triangle({1, 2, 3}, {9, 2, 3}, {1, 8, 5}, 0x4321);
    parts.vertex({7, 8, 9});
    parts.undrawnvertices = 1;
    parts.rendertypes = {smoothface, flatface, hiddenface};
    parts.textures = {plain, plain, notexture};
    parts.transparencies = {0, 100, 200};
    parts.priorities = {0, 1, 2};
    parts.vertexlabels = {0, 0, 1, 1, -1, -1, -1, 1};
    parts.vertexlayers = {1, 2, 1, 2, 1, 1, 1, 1};
    parts.facelabels = {0, 1, 1};
    parts.facelayers = {1, 1, 2};
    parts.effects = {2, 5, 6, plain, 0, 1, 0, 0};
    parts.picks = {0, 1, 2, 7};
    parts.settings.picktriangles = parts.settings.pickpoints = 1;
    return parts;
  }
};

}  // namespace tempera
