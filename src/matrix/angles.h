#pragma once

#include <array>
#include <cstdint>

namespace tempera {

// Angles are integers with this many steps to a turn.
inline constexpr int fullturn = 16384;

// All zero until the first render context is made.
extern std::array<float, fullturn> sintable;
extern std::array<float, fullturn> costable;

void buildsincostables();

// The sine and cosine of any angle.
struct turn {
  explicit turn(int32_t angle)
      : sin(sintable[angle & (fullturn - 1)]), cos(costable[angle & (fullturn - 1)]) {}

  // Turns the point (a, b) from the a axis toward the b axis.
  void apply(float& a, float& b) const {
    const float turned = a * cos - b * sin;
    b = a * sin + b * cos;
    a = turned;
  }

  float sin;
  float cos;
};

}  // namespace tempera
