#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace tempera::fuzz {

// Random numbers that are the same on every machine, and the extremes that are mixed into them.
class dice {
 public:
  explicit dice(uint64_t seed = 0) : state_(seed) {}

  uint32_t word() {
    uint64_t mixed = state_ += 0x9E3779B97F4A7C15;
    mixed = (mixed ^ mixed >> 30) * 0xBF58476D1CE4E5B9;
    return uint32_t((mixed ^ mixed >> 27) * 0x94D049BB133111EB >> 32);
  }

  // 0 when there is nothing below `limit`.
  int below(int limit) { return int(uint64_t(word()) * uint32_t(limit) >> 32); }
  int between(int least, int most) { return least + below(most - least + 1); }
  bool onein(int count) { return count != 0 && below(count) == 0; }

  template <class T>
  T oneof(std::initializer_list<T> values) {
    return values.begin()[below(int(values.size()))];
  }

  // What a hostile caller might pass in place of `sound`.
  int32_t extreme(int32_t sound) {
    const int64_t power = int64_t(oneof({1, -1})) * (int64_t(1) << below(32));
    return int32_t(oneof<int64_t>({0, -1, INT32_MIN, INT32_MAX, INT32_MIN + below(100),
                                   INT32_MAX - below(100), power, power - 1, power + sound,
                                   power * sound, int64_t(sound) + between(-2, 2), -int64_t(sound),
                                   word(), word() >> below(32)}));
  }

  float extreme(float sound) {
    const float sign = oneof({1.0F, -1.0F});
    return sign * oneof({0.0F, NAN, INFINITY, FLT_MAX, FLT_TRUE_MIN, float(extreme(1)),
                         std::ldexp(sound, between(-40, 40)), std::bit_cast<float>(word())});
  }

 private:
  uint64_t state_;
};

}  // namespace tempera::fuzz
