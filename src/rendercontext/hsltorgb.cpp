/*
 * Fills a table that turns each 16-bit hue, saturation and lightness colour into RGB, working out
 * one channel at a time with the hue moved a third of the circle for red and blue.
 */
#include "rendercontext/hsltorgb.h"

#include <cmath>

#include "util/colour.h"

namespace tempera {
namespace {

constexpr float third = 1.0F / 3;
constexpr float twothirds = 2.0F / 3;
constexpr double gamma = 0.7F;

// One channel, which runs between `p` and `q` as `t` goes round the hue circle.
int channel(float p, float q, float t) {
  float value = p;
  if (t * 6 < 1) {
    value = (q - p) * t * 6 + p;
  } else if (t * 2 < 1) {
    value = q;
  } else if (t * 3 < 2) {
    value = (q - p) * (twothirds - t) * 6 + p;
  }
  // The largest q is 1 - 1/2048, which comes to 255.9 here and so to 255, within a byte.
  return int(std::pow(double(value), gamma) * 256);
}

}  // namespace

std::array<uint32_t, 1 << 16> hsltorgb;

void buildhsltorgb() {
  for (int i = 0; i < int(hsltorgb.size()); ++i) {
    // Hue and saturation are taken at mid-step but lightness is not, so lightness 0 makes p and q
    // 0 and gives black.
    const float hue = (float(i >> hueshift) + 0.5F) / (maxhue + 1);
    const float saturation =
        (float(i >> saturationshift & maxsaturation) + 0.5F) / (maxsaturation + 1);
    const float lightness = float(i & maxlightness) / (maxlightness + 1);
    const float q = lightness < 0.5F ? (saturation + 1) * lightness
                                     : (lightness + saturation) - lightness * saturation;
    const float p = 2 * lightness - q;
    const float red = hue + third;
    const float blue = hue - third;
    hsltorgb[i] = argb(0, channel(p, q, red > 1 ? red - 1 : red), channel(p, q, hue),
                       channel(p, q, blue < 0 ? blue + 1 : blue));
  }
}

}  // namespace tempera
