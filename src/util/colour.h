#pragma once

#include <cstdint>

// Colours are 0xAARRGGBB.
namespace tempera {

inline constexpr uint32_t alphamask = 0xFF000000;
inline constexpr uint32_t rgbmask = 0x00FFFFFF;

constexpr int alphaof(uint32_t colour) { return int(colour >> 24); }
constexpr int redof(uint32_t colour) { return int(colour >> 16 & 0xFF); }
constexpr int greenof(uint32_t colour) { return int(colour >> 8 & 0xFF); }
constexpr int blueof(uint32_t colour) { return int(colour & 0xFF); }

// Each channel must lie in 0..255.
constexpr uint32_t argb(int alpha, int red, int green, int blue) {
  return uint32_t(alpha << 24 | red << 16 | green << 8 | blue);
}

constexpr uint32_t withalpha(uint32_t colour, int alpha) {
  return uint32_t(alpha) << 24 | (colour & rgbmask);
}

// The colour, with alpha 0, whose red, green and blue are `channel` of those of the arguments.
template <class Channel, class... Colours>
constexpr uint32_t maprgb(Channel channel, Colours... colours) {
  return argb(0, channel(redof(colours)...), channel(greenof(colours)...),
              channel(blueof(colours)...));
}

// Lit and fog colours keep clear of 0 and 255, so that interpolation seldom wraps a channel.
inline constexpr int leastchannel = 4;
inline constexpr int mostchannel = 252;

constexpr int clampchannel(int value) {
  return value < leastchannel ? leastchannel : (value > mostchannel ? mostchannel : value);
}

}  // namespace tempera
