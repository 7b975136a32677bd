/*
 * Turns a sprite's format, arithmetic and draw modes into a brush. brushfor() checks the modes,
 * picks a kernel from a table by blend and preblend mode, and joins it with the weights that
 * paintof() derives from the colour. Kernel and weights must agree, so a changed table entry may
 * need a changed paint too.
 */
#include "sprite/modes.h"

#include <array>

#include "runtime/exception.h"
#include "util/colour.h"

namespace tempera {
namespace {

// A row for each blend mode: replace, transparent, additive. In it: modulate, none, tint.
using modetable = std::array<std::array<blitter blitkernels::*, 3>, 3>;
using k = blitkernels;

constexpr modetable mmx8{{
    {&k::indexshadedcopy, &k::indexcopy, &k::indexshadedcopy},
    {&k::indexkeyedshadedweigh, &k::indexkeyedcopy, &k::indexkeyedshadedcopy},
    {&k::indexkeyedshadedadd, &k::indexkeyedadd, &k::indexkeyedshadedadd},
}};
// Under transparent, modulate sets `keep` and takes the weighing kernel, while tint sets none and
// takes a copying one.
constexpr modetable mmx24{{
    {&k::shadedcopy, &k::copy, &k::shadedcopy},
    {&k::keyedshadedweigh, &k::keyedcopy, &k::keyedshadedcopy},
    {&k::shadedadd, &k::add, &k::keyedshadedadd},
}};
constexpr modetable mmx32{{
    {&k::shadedcopy, &k::copy, &k::shadedcopy},
    {&k::shadedmix, &k::mix, &k::shadedmix},
    {&k::shadedadd, &k::add, &k::shadedadd},
}};
constexpr modetable generic24{{
    {&k::shadedcopy, &k::copy, &k::shadedcopy},
    {&k::keyedshadedweigh, &k::keyedcopy, &k::keyedshadedcopy},
    {&k::shadedadd, &k::addrgb, &k::keyedshadedadd},
}};
constexpr modetable generic32{{
    {&k::shadedcopy, &k::copy, &k::shadedcopy},
    {&k::shadedmixrgb, &k::mixrgb, &k::shadedmixrgb},
    {&k::shadedadd, &k::addrgb, &k::keyedshadedadd},
}};
// Differs from generic32 only in the transparent row, where the shaded kernels are keyed.
constexpr modetable generic32affine{{
    {&k::shadedcopy, &k::copy, &k::shadedcopy},
    {&k::keyedshadedmixrgb, &k::mixrgb, &k::keyedshadedmixrgb},
    {&k::shadedadd, &k::addrgb, &k::keyedshadedadd},
}};

// An indexed sprite gets mmx8 whatever its kind, and `affine` counts only for generic alpha
// sprites.
const modetable& tableof(const pixelrules& rules) {
  const bool mmx = rules.kind == arithmetic::mmx;
  if (rules.format == spriteformat::indexed) return mmx8;
  if (rules.format == spriteformat::keyed) return mmx ? mmx24 : generic24;
  if (mmx) return mmx32;
  return rules.affine ? generic32affine : generic32;
}

paint mmxmodulate(uint32_t colour) {
  const int alpha = alphaof(colour);
  return {.scale = weights(alpha, redof(colour), greenof(colour), blueof(colour)),
          .opacity = uint32_t(alpha),
          .keep = weights(256 - alpha, 256 - alpha)};
}

// A transparent draw takes short cuts, which round less, for a white colour and for an opaque one.
paint genericmodulate(uint32_t colour, spriteformat format, int32_t blend) {
  const int alpha = alphaof(colour);
  paint with{.scale = weights(0, redof(colour), greenof(colour), blueof(colour)),
             .opacity = uint32_t(alpha),
             .keep = weights(0, 255 - alpha)};
  // Alpha is masked out, so 0x80FFFFFF counts as white: its channels weigh 256 in place of 255,
  // and opacity stays 128.
  if (blend == BM_TRANSPARENT && (colour & rgbmask) == rgbmask) {
    with.scale = weights(0, 256);
  } else if (format == spriteformat::keyed && alpha == 255) {
    with.opacity = 256;
  }
  return with;
}

// The colour's alpha weighs the texel, and what that leaves of 255, or of 256, weighs the colour.
paint tint(uint32_t colour, const pixelrules& rules, int32_t blend) {
  const bool mmx = rules.kind == arithmetic::mmx;
  const bool of256 =
      mmx ? blend == BM_ADDITIVE : rules.format == spriteformat::alpha && !rules.affine;
  const int alpha = alphaof(colour);
  // With alpha 64, a channel of 200 gives 200 * 192 >> 8 = 150 when counted of 256, but 200 * 191
  // >> 8 = 149 of 255.
  const auto share = [&](int channel) { return channel * ((of256 ? 256 : 255) - alpha) >> 8; };
  return {.scale = weights(mmx ? alpha : 0, alpha),
          .offset = withalpha(maprgb(share, colour), mmx ? share(alpha) : 0),
          .opacity = 256};
}

paint paintof(const pixelrules& rules, const drawmodes& modes) {
  if (modes.preblend == PBM_NONE) return {};
  if (modes.preblend == PBM_TINT) return tint(modes.colour, rules, modes.blend);
  if (rules.kind == arithmetic::mmx) return mmxmodulate(modes.colour);
  return genericmodulate(modes.colour, rules.format, modes.blend);
}

// Pairs need the mmx arithmetic and either alpha texels or a replacing draw; a keyed sprite drawn
// transparent gets singles.
pixelorder orderof(const pixelrules& rules, int32_t blend) {
  const bool skips = rules.format != spriteformat::alpha && blend != BM_REPLACE;
  return rules.kind == arithmetic::mmx && !skips ? pixelorder::pairs : pixelorder::singles;
}

}  // namespace

brush brushfor(const pixelrules& rules, const drawmodes& modes) {
  // Both modes index the 3 x 3 table unchecked, so these tests must come first.
  if (!isblendmode(modes.blend)) throw IllegalArgumentException({"Invalid blend mode"});
  if (!ispreblendmode(modes.preblend)) throw IllegalArgumentException({"Invalid preblend mode"});
  // Subscripts bind before .*, so the table yields a member pointer that is then read from the
  // active kernels: keyed, mmx, transparent and tint gives keyedshadedcopy.
  return {.kernel = activeblits().*tableof(rules)[modes.blend][modes.preblend],
          .with = paintof(rules, modes),
          .pitch = 0,
          .order = orderof(rules, modes.blend)};
}

}  // namespace tempera
