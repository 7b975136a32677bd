#include "matrix/angles.h"

#include <cmath>
#include <numbers>

namespace tempera {

std::array<float, fullturn> sintable;
std::array<float, fullturn> costable;

void buildsincostables() {
  // Rounded to single precision first, so the quarter turns are not quite exact.
  constexpr double step = float(2 * std::numbers::pi / fullturn);
  for (int i = 0; i < fullturn; ++i) {
    sintable[i] = float(std::sin(i * step));
    costable[i] = float(std::cos(i * step));
  }
}

}  // namespace tempera
