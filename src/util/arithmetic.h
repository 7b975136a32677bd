#pragma once

#include <bit>
#include <cassert>
#include <cmath>
#include <compare>
#include <cstdint>

// Arithmetic that is defined for every input, with the results that the processor gives.
namespace tempera {

// A 32-bit integer whose overflow wraps, as in Java: int32_t(wrapping(a) * b + c).
class wrapping {
 public:
  constexpr wrapping(int32_t value = 0) : value_(value) {}
  constexpr explicit operator int32_t() const { return value_; }

  friend constexpr wrapping operator+(wrapping a, wrapping b) { return a.bits() + b.bits(); }
  friend constexpr wrapping operator-(wrapping a, wrapping b) { return a.bits() - b.bits(); }
  friend constexpr wrapping operator*(wrapping a, wrapping b) { return a.bits() * b.bits(); }
  friend constexpr wrapping operator-(wrapping a) { return 0 - a; }
  friend constexpr wrapping operator/(wrapping a, wrapping b) {
    assert(b.value_ != 0);
    return b.value_ == -1 ? -a : a.value_ / b.value_;
  }
  friend constexpr wrapping operator<<(wrapping a, int count) { return a.value_ << count; }
  friend constexpr wrapping operator>>(wrapping a, int count) { return a.value_ >> count; }
  // NOLINTNEXTLINE(modernize-use-nullptr): it means the 0 that the compiler compares with
  friend constexpr auto operator<=>(wrapping a, wrapping b) = default;
  constexpr wrapping& operator+=(wrapping other) { return *this = *this + other; }
  constexpr wrapping& operator-=(wrapping other) { return *this = *this - other; }

 private:
  constexpr uint32_t bits() const { return value_; }

  int32_t value_;
};

// Rounds toward zero; NaN and whatever does not fit give INT32_MIN.
inline int32_t trunctoint(float value) {
  return std::fabs(value) < 0x1p31F ? int32_t(value) : INT32_MIN;
}

inline int32_t trunctoint(double value) {
  return std::fabs(value) < 0x1p31 ? int32_t(value) : INT32_MIN;
}

// 0 for anything below 2.
constexpr int floorlog2(int32_t value) {
  return value < 2 ? 0 : int(std::bit_width(uint32_t(value))) - 1;
}

}  // namespace tempera
