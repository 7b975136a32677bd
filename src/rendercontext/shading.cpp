/*
 * Three independent steps, without shared state, compute colours with fixed-point factors and
 * limit the result, so that strong light saturates instead of spilling over.
 */
#include "rendercontext/shading.h"

#include <algorithm>

#include "rendercontext/hsltorgb.h"
#include "util/arithmetic.h"
#include "util/colour.h"

namespace tempera {

uint32_t shadehsl(uint16_t hsl, int32_t level) {
  // Lightness 40 at level 64 becomes 40 * 64 >> 7 = 20.
  const auto lightness = int32_t(wrapping(hsl & maxlightness) * level >> 7);
  return hsltorgb[(hsl & ~maxlightness) | std::clamp(lightness, 2, maxlightness - 1)];
}

uint32_t texturetint(uint32_t rgb, int32_t level, uint8_t tint, uint8_t brighten) {
  const uint32_t grey = level > maxlightness ? rgbmask : uint32_t(level) * 0x020202;
  const auto tinted = [&](int channel, int greychannel) {
    const int blended = (channel * (256 - tint) + greychannel * tint) >> 8;
    return std::min(blended * (256 + brighten) >> 8, 255);
  };
  return maprgb(tinted, rgb, grey);
}

uint32_t lambert(const rendercontext& context, const vector4& normal, uint32_t rgb, float factor) {
  // The normal is a sum, so dividing by normal.w gives the mean over its vectors. It is negative
  // for a surface turned away, which lightback then scales.
  const float facing = dot(context.lightdirection, normal.xyz()) / normal.w;
  const float strength = facing > 0 ? context.lightfront : context.lightback;
  const wrapping intensity = trunctoint((strength * facing * factor + context.lightambient) * 256);
  const auto lit = [&](int light, int channel) {
    return clampchannel(int32_t((light * channel >> 8) * intensity >> 8));
  };
  return maprgb(lit, context.lightcolour, rgb);
}

}  // namespace tempera
