/*
 * Draws one triangle a pixel at a time, choosing each stage by looking for parts of the name. The
 * constructor rounds and sorts the corners; fill() then derives steps for colours, texture
 * coordinates and layer weights, and walks the rows downwards. Planes and weights are running sums
 * that must advance with each row, while colours and edge columns are worked out afresh from the
 * row number. Pixels in a row go left to right, because an odd one reuses the alpha left by the
 * even one before it.
 */
#include "rasterizer/plainfiller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "util/arithmetic.h"
#include "util/simd/float4.h"

namespace tempera {
namespace {

using channels = std::array<int64_t, 4>;  // blue, green, red, alpha

channels split(uint32_t colour) {
  return {colour & 255, colour >> 8 & 255, colour >> 16 & 255, colour >> 24};
}

float reciprocal(float value) { return simd::approximatereciprocal(simd::float4{value})[0]; }
int32_t nearest(float value) { return trunctoint(std::nearbyint(value)); }
int64_t saturate(int64_t value) { return std::clamp<int64_t>(value, INT16_MIN, INT16_MAX); }
int64_t scale(int64_t value, int64_t weight) { return value * weight >> 16; }

// One of u / z, v / z and 1 / z, at columns 0 and 8 of the current row.
struct plane {
  // Adds the 16-column steps one by one, since a single multiplication could round differently.
  // Offset 24 starts from the value at column 8 and adds one step.
  float at(int left, int offset) const {
    float value = row[offset / 8 % 2] + float(left) * stepx;
    for (int i = 0; i < offset / 16; ++i) value += 16 * stepx;
    return value;
  }

  float stepx;
  float stepy;
  std::array<float, 2> row;
};

class plainfiller {
 public:
  plainfiller(std::string_view name, const trianglesetup& setup, const drawregion& region)
      : name_(name), setup_(setup), region_(region) {
    for (int i = 0; i < 3; ++i) {
      x_[i] = nearest(setup.corners[i].x);
      y_[i] = nearest(setup.corners[i].y);
    }
    sort();
  }

  void fill() {
    if (y_[top_] == y_[bottom_] || (three_ && !setweights())) return;
    setcolours();
    setplanes();
    const bool middleleft = slope(top_, middle_) <= slope(top_, bottom_);
    const auto moveweights = [&](int rows, int from, int to) {
      for (int i = 0; i < 3; ++i) {
        weights_[i] += float(rows) * (float(slope(from, to)) / 65536 * weightx_[i] + weighty_[i]);
      }
    };
    // Rows above the region are skipped by moving the weights down the left edge, which bends at a
    // middle corner on that side. With the top at -10 and the middle at -4, that takes 6 rows on
    // the upper edge and 4 on the lower.
    if (y_[top_] < 0 && middleleft) {
      moveweights(std::min(0, y_[middle_]) - y_[top_], top_, middle_);
      moveweights(std::max(0, -y_[middle_]), middle_, bottom_);
    } else if (y_[top_] < 0) {
      moveweights(-y_[top_], top_, bottom_);
    }
    for (int y = std::max(y_[top_], 0); y < std::min(y_[bottom_], region_.height); ++y) {
      // These limits keep column() off horizontal edges: the upper edge serves only rows above the
      // middle corner, the lower one only rows from there to before the bottom.
      const int from = y < y_[middle_] ? top_ : middle_;
      const int to = y < y_[middle_] ? middle_ : bottom_;
      if (middleleft) {
        fillrow(y, column(from, to, y), column(top_, bottom_, y));
        moveweights(1, from, to);
      } else {
        fillrow(y, column(top_, bottom_, y), column(from, to, y));
        moveweights(1, top_, bottom_);
      }
      for (plane& p : planes_) p.row = {p.row[0] + p.stepy, p.row[1] + p.stepy};
    }
  }

 private:
  bool has(std::string_view part) const { return name_.find(part) != std::string_view::npos; }

  // The digits are corner numbers from top to bottom. Ties matter: rows 0, 5, 0 give 021 with
  // three textures and 201 otherwise.
  void sort() {
    const auto y = [&](int i) { return three_ ? float(y_[i]) : setup_.corners[i].y; };
    const char* order = y(1) >= y(2) ? "210" : (y(0) < y(2) ? "102" : "120");
    if (y(0) < y(1)) {
      order = y(1) < y(2) ? "012" : (y(0) < y(2) || (three_ && y(0) == y(2)) ? "021" : "201");
    }
    top_ = order[0] - '0';
    middle_ = order[1] - '0';
    bottom_ = order[2] - '0';
  }

  // Columns per row in 65536ths, cut towards zero; 3 columns over 2 rows give 98304. The run must
  // fit 16 bits or the product overflows. A horizontal edge gives an extreme whose sign is its
  // direction, which is enough for fill() to tell the side of the middle corner.
  int32_t slope(int from, int to) const {
    const int32_t run = (x_[to] - x_[from]) * 65536;
    if (y_[to] == y_[from]) return run < 0 ? INT32_MIN : INT32_MAX;
    return run / (y_[to] - y_[from]);
  }

  int column(int from, int to, int y) const {
    // The shift rounds down, so an edge running one column left over three rows is already a
    // column further left after one row.
    return x_[from] + int(int64_t(y - y_[from]) * slope(from, to) >> 16);
  }

  // Solves the two edges from the top corner for the change per column and per row, in 256ths of a
  // colour level. With three textures the steps are rounded, otherwise truncated.
  void setcolours() {
    const auto dx1 = float(x_[middle_] - x_[top_]);
    const auto dy1 = float(y_[middle_] - y_[top_]);
    const auto dx2 = float(x_[bottom_] - x_[top_]);
    const auto dy2 = float(y_[bottom_] - y_[top_]);
    const float r = reciprocal(dx1 * dy2 - dy1 * dx2);
    const auto convert = [&](float step) { return three_ ? nearest(step) : trunctoint(step); };
    topcolour_ = split(setup_.corners[top_].colour);
    for (int c = 0; c < 4; ++c) {
      const auto change1 = float((split(setup_.corners[middle_].colour)[c] - topcolour_[c]) * 256);
      const auto change2 = float((split(setup_.corners[bottom_].colour)[c] - topcolour_[c]) * 256);
      colourx_[c] = convert((change1 * dy2 - change2 * dy1) * r);
      coloury_[c] = convert((change2 * dx1 - change1 * dx2) * r);
    }
    if (gouraud_) {
      colourx_[3] = colourx_[2] >> 16;
      coloury_[3] = coloury_[2] >> 16;
    }
  }

  // Uses the corners unrounded and in their given order, unlike setcolours(), but starts the rows
  // at the sorted top row or at row 0, where fill() starts.
  void setplanes() {
    const auto& [a, b, c] = setup_.corners;
    const float r = reciprocal((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    const float values[3][3] = {{a.u * a.reciprocal, b.u * b.reciprocal, c.u * c.reciprocal},
                                {a.v * a.reciprocal, b.v * b.reciprocal, c.v * c.reciprocal},
                                {a.reciprocal, b.reciprocal, c.reciprocal}};
    for (int i = 0; i < 3; ++i) {
      const float* f = values[i];
      plane& p = planes_[i];
      p.stepx = ((f[1] - f[0]) * (c.y - a.y) - (f[2] - f[0]) * (b.y - a.y)) * r;
      p.stepy = ((f[2] - f[0]) * (b.x - a.x) - (f[1] - f[0]) * (c.x - a.x)) * r;
      const float origin = (f[0] - a.y * p.stepy) - a.x * p.stepx;
      const float down = y_[top_] >= 0 ? float(y_[top_]) * p.stepy : 0;
      p.row = {origin + down, (origin + 8 * p.stepx) + down};
    }
  }

  // Makes each layer weigh 32767 at its own corner and 0 at the other two. Halves round up here,
  // so 2.5 becomes 3 where nearest() gives 2. If the determinant is 0, the false result stops
  // fill() before the quotients are read.
  bool setweights() {
    const auto& [a, b, c] = setup_.corners;
    const auto side = [](float from, float to) {
      return std::floor(to + 0.5F) - std::floor(from + 0.5F);
    };
    const float dx1 = side(a.x, b.x);
    const float dy1 = side(a.y, b.y);
    const float dx2 = side(a.x, c.x);
    const float dy2 = side(a.y, c.y);
    const float det = dx1 * dy2 - dx2 * dy1;
    weightx_ = {(dy2 - dy1) * -32767 / det, 32767 * dy2 / det, -32767 * dy1 / det};
    weighty_ = {(dx1 - dx2) * -32767 / det, -32767 * dx2 / det, 32767 * dx1 / det};
    weights_[top_] = 32767;
    return det != 0;
  }

  // Divides by 1 / z only at columns 0, 8 and 16 of each group and steps by pairs between them. An
  // odd pixel adds an eighth of the first half's change even in the second half: with 0, 800 and
  // 1200, offset 13 gives 100 + 800 + 200 = 1100.
  uint16_t coordinate(int axis, int left, int offset) const {
    const auto exact = [&](int at) {
      return wrapping(nearest(planes_[axis].at(left, at) * reciprocal(planes_[2].at(left, at))));
    };
    const int group = offset / 16 * 16;
    const int pairs = offset % 16 / 2;
    const wrapping a = exact(group);
    const wrapping b = exact(group + 8);
    const wrapping e = exact(group + 16);
    return uint16_t(int32_t(a + offset % 2 * ((b - a) >> 3) + std::min(pairs, 4) * ((b - a) >> 2) +
                            std::max(pairs - 4, 0) * ((e - b) >> 2)));
  }

  // Reads the word as signed, and texmax wins if the bounds cross. The low 7 bits are a fraction
  // of a texel; the _axis mask keeps the index within 0 to 127.
  int clamped(uint16_t word, int16_t uvwords::*axis) const {
    const int limited = std::min(std::max(int16_t(word), setup_.texmin.*axis), setup_.texmax.*axis);
    return (has("_axis") ? limited & 0x3FFF : limited) >> 7;
  }

  uint32_t texel(int layer, uint16_t u, uint16_t v) const {
    const triangletexture& texture = setup_.textures[layer];
    const auto address = [&](uint16_t word, int16_t uvwords::*axis) {
      if (has("_wrap")) return word >> 9;
      if (has("_remap"))
        return int(scale(word, texture.remapscale) + texture.remapoffset.*axis) & 127;
      return clamped(word, axis);
    };
    return texture.texels[address(u, &uvwords::u) + texturepitch * address(v, &uvwords::v)];
  }

  channels mix(uint16_t u, uint16_t v, int clipped, int offset) const {
    channels sum{};
    for (int i = 0; i < 3; ++i) {
      // Saturating after each step makes the order count: clipped columns in one move, then two
      // columns for each pair, so both pixels of a pair share a weight.
      int64_t weight = saturate(nearest(weights_[i]));
      weight = saturate(weight + int64_t(clipped) * int16_t(trunctoint(weightx_[i] + 0.5F)));
      for (int pair = 0; pair < offset / 2; ++pair) {
        weight = saturate(weight + int16_t(trunctoint(2 * weightx_[i] + 0.5F)));
      }
      const channels t = split(texel(i, u, v));
      // Doubled because full weight is 32767, not 65536; 255 at full weight comes to 254.
      for (int c = 0; c < 4; ++c) sum[c] = uint16_t(sum[c] + 2 * scale(t[c], weight));
    }
    return sum;
  }

  void fillrow(int y, int left, int right) {
    const int first = std::max(left, 0);
    const int count = std::min(right, region_.width) - first;
    for (int offset = 0; offset < count; ++offset) {
      // Four pixels share the colour of the first, but a leftover third pixel gets its own: in a
      // row of 7, offsets 4 and 5 share and 6 does not.
      const bool own = has("_perpixel") || (count % 4 == 3 && offset == count - 1);
      const int x = first + (own ? offset : offset / 4 * 4);
      channels colour;
      for (int c = 0; c < 4; ++c) {
        // Without a texture, a channel that the steps carry past either end stays there.
        const int64_t value = topcolour_[c] * (c == 3 ? 257 : 256) +
                              int64_t(x - x_[top_] + 1) * colourx_[c] +
                              int64_t(y - y_[top_]) * coloury_[c];
        colour[c] = gouraud_ ? std::clamp<int64_t>(value, 0, UINT16_MAX) : uint16_t(value);
      }
      uint32_t& pixel = region_.start[y * region_.pitch + first + offset];
      if (has("flat")) {
        pixel = setup_.corners[0].colour;
      } else {
        pixel = gouraud_ ? untextured(colour, pixel) : textured(colour, pixel, left, offset);
      }
    }
  }

  // Takes each channel as signed 16 bits before limiting it, so 300 becomes 255 but 40000 becomes
  // 0.
  static uint32_t pack(const channels& value) {
    uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c)
      pixel |= uint32_t(std::clamp<int>(int16_t(value[c]), 0, 255)) << 8 * c;
    return pixel;
  }

  uint32_t untextured(channels colour, uint32_t target) const {
    for (int c = 0; c < 4; ++c) {
      colour[c] = has("_alpha") ? scale(colour[c], setup_.sourceweight / 256) +
                                      scale(split(target)[c], setup_.destweight)
                                : colour[c] / 256;
    }
    return pack(colour);
  }

  uint32_t textured(const channels& colour, uint32_t target, int left, int offset) {
    const int first = std::max(left, 0);
    const uint16_t u = coordinate(0, first, offset);
    const uint16_t v = coordinate(1, first, offset);
    if (has("_key") && texel(0, u, v) == 0) return target;
    channels value = three_ ? mix(u, v, first - left, offset) : split(texel(0, u, v));
    // In fog the colour's alpha is the fog factor, and the texel's alpha is weighed by the opacity.
    const int64_t alphaweight = has("_texalpha_fog") ? setup_.opacity * 257 : colour[3];
    if (offset % 2 == 0) pairalpha_ = scale(value[3], alphaweight) * 256;

    const auto blend = [&](int64_t weight, uint32_t other, int64_t otherweight) {
      for (int c = 0; c < 4; ++c)
        value[c] = scale(value[c], weight) + scale(split(other)[c], otherweight);
    };
    const int sign = has("_add") - has("_sub");
    for (int c = 0; c < 4; ++c) {
      value[c] = sign == 0 ? scale(value[c], c == 3 ? alphaweight : colour[c])
                           : std::max<int64_t>(value[c] + sign * (colour[c] / 256), 0);
    }
    // The stages run in this order, each on the result of the one before. The leading underscore
    // matters: _alpha is not found in _texalpha.
    if (has("_alpha")) blend(setup_.sourceweight, target, setup_.destweight);
    if (has("_texalpha")) blend(pairalpha_, target, 0xFFFF - pairalpha_);
    if (has("_shadow")) {
      const unsigned shift = setup_.shadow.shadowshift();
      const int cell =
          (clamped(u, &uvwords::u) >> shift) + 256 * (clamped(v, &uvwords::v) >> shift);
      blend(setup_.shadow.shadowtexels()[cell] * 256, 0, 0);
    }
    if (has("_fog")) {
      // The high byte is capped at 127 and the low byte kept, so 65535 becomes 32767 and then a
      // weight of 63486. Factors up to 0x400 leave only the fog colour.
      const int64_t factor = std::min<int64_t>(colour[3] / 256, 127) * 256 + colour[3] % 256;
      const int64_t weight = std::max<int64_t>(2 * factor - 0x800, 0);
      blend(weight, setup_.fogcolour, 0xFFFF - weight);
    }
    return pack(value);
  }

  std::string_view name_;
  const trianglesetup& setup_;
  const drawregion& region_;
  // Must be declared after name_, which has() reads, since members are initialised in declaration
  // order.
  const bool gouraud_ = has("gouraud");
  const bool three_ = has("tritexture");
  std::array<int32_t, 3> x_{};
  std::array<int32_t, 3> y_{};
  int top_ = 0;
  int middle_ = 0;
  int bottom_ = 0;
  channels topcolour_{};
  channels colourx_{};
  channels coloury_{};
  std::array<plane, 3> planes_{};
  std::array<float, 3> weights_{};  // at the left edge
  std::array<float, 3> weightx_{};
  std::array<float, 3> weighty_{};
  int64_t pairalpha_ = 0;
};

}  // namespace

void plainfill(std::string_view name, const trianglesetup& setup, const drawregion& region) {
  plainfiller(name, setup, region).fill();
}

}  // namespace tempera
