#pragma once

#include <algorithm>
#include <cstdint>

// The geometry of 2D drawing. It has 64 bits, so that no sum of a caller's values overflows.
namespace tempera {

// Columns or rows; `end` is excluded, and may lie before `begin`.
struct interval {
  static interval from(int64_t begin, int64_t size) { return {begin, begin + size}; }

  int64_t size() const { return end - begin; }
  bool empty() const { return end <= begin; }
  bool contains(int64_t position) const { return begin <= position && position < end; }
  friend interval operator&(interval a, interval b) {
    return {std::max(a.begin, b.begin), std::min(a.end, b.end)};
  }

  int64_t begin = 0;
  int64_t end = 0;
};

// How many positive steps cover a distance; 0 or less when there is none to cover.
inline int64_t stepstocover(int64_t distance, int64_t step) { return (distance + step - 1) / step; }

struct box {
  bool empty() const { return columns.empty() || rows.empty(); }
  friend box operator&(const box& a, const box& b) {
    return {a.columns & b.columns, a.rows & b.rows};
  }

  interval columns;
  interval rows;
};

// As a caller gives it: any values.
struct rectangle {
  box edges() const { return {interval::from(x, width), interval::from(y, height)}; }

  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

}  // namespace tempera
