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

  // A flat-shaded cube of side 2 x `half` about the origin, its faces facing out, its vertices all
  // in group 0.
  static modelbuilder flatcube(int half) {
    modelbuilder parts;
    for (int i = 0; i < 8; ++i) {
      parts.vertex({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
      parts.vertexlabels.push_back(0);
    }
    for (int axis = 0; axis < 3; ++axis) {
      const int bit = 1 << axis, next = 1 << (axis + 1) % 3, last = 1 << (axis + 2) % 3;
      for (const int side : {0, bit}) {
        const int a = side, b = side | next, c = side | next | last, d = side | last;
        // Round the other way on the far side, so that the cross product points out.
        if (side == 0) {
          parts.face(a, c, b).face(a, d, c);
        } else {
          parts.face(a, b, c).face(a, c, d);
        }
      }
    }
    parts.rendertypes.assign(12, flatface);
    return parts;
  }

  // A smooth square 10 wide from x = `left`, sloping so that a turn about any axis turns it, its
  // vertices all in group 0.
  static modelbuilder slope(int left) {
    modelbuilder parts;
    for (const int x : {left, left + 10}) {
      parts.vertex({x, 0, 0});
      parts.vertex({x, 10, 10});
    }
    parts.vertexlabels.assign(4, 0);
    return parts.face(0, 1, 3).face(0, 3, 2);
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
