#pragma once

#include <array>
#include <cstdint>

namespace tempera {

// A 16-bit colour has its hue in bits 10-15, saturation in bits 7-9 and lightness in bits 0-6.
inline constexpr int hueshift = 10;
inline constexpr int saturationshift = 7;
inline constexpr int maxhue = 63;
inline constexpr int maxsaturation = 7;
inline constexpr int maxlightness = 127;

// 0x00RRGGBB of every such colour, with gamma; all zero until the first render context is made.
extern std::array<uint32_t, 1 << 16> hsltorgb;

void buildhsltorgb();

}  // namespace tempera
