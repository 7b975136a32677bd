#pragma once

#include <cstdint>
#include <optional>

#include "rendercontext/resource.h"
#include "util/arithmetic.h"
#include "util/memorymanager/allocatedmemory.h"

namespace tempera {

// The light's projection onto the plane y = 0, along x or along z.
struct shadowaxis {
  int32_t cellof(wrapping coordinate, wrapping y) const {
    return int32_t((coordinate - (y * shear >> 8)) >> cellshift);
  }

  int32_t shear;
  int cellshift;
};

// A rectangle of shadow cells, in the cell coordinates of whatever casts the shadow.
struct shadowextent {
  int32_t originx = 0;
  int32_t originz = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Measured from a mask's origin.
struct maskcell {
  int16_t column;
  int16_t row;
};

// The footprint of a shadow: 1 in every cell that it covers and 0 in the others.
class shadowmask : public resource {
 public:
  static constexpr const char* noun = "shadow mask";

  // A clear mask in the context and pool of `maker`.
  shadowmask(const resource& maker, const shadowextent& extent);

  const shadowextent& extent() const { return extent_; }

  // Packed rows. A mask that has been reused may have more cells than its extent, all 0.
  const allocatedmemory<uint8_t>& cells() const { return cells_; }

  // Clears the mask and gives it a new extent, unless it has too few cells for that.
  bool reuse(const shadowextent& extent);

  // Clipped to the extent. Only a triangle that faces the light, which is to say that a, b, c run
  // clockwise with rows counted downward, casts a shadow. Gives the work done, in cells.
  int64_t filltriangle(maskcell a, maskcell b, maskcell c);

  // Whether a, b, c run clockwise with rows counted downward, as `filltriangle` needs.
  static bool facesthelight(maskcell a, maskcell b, maskcell c) {
    return int64_t(b.row - c.row) * (a.column - b.column) >
           int64_t(b.row - a.row) * (c.column - b.column);
  }

 private:
  shadowextent extent_;
  allocatedmemory<uint8_t> cells_;
};

// Where an operation puts its shadow: in the mask that the client offered if that is large enough,
// or else in a new one. An operation that has no shadow to give leaves it alone.
class shadowslot {
 public:
  explicit shadowslot(shadowmask* offered = nullptr) : offered_(offered) {}

  // A clear mask of that extent. It may allocate from the pool of `maker`.
  shadowmask& prepare(const resource& maker, const shadowextent& extent);

  bool reused() const { return reused_; }
  std::optional<shadowmask>& made() { return made_; }

 private:
  shadowmask* offered_;
  bool reused_ = false;
  std::optional<shadowmask> made_;
};

}  // namespace tempera
