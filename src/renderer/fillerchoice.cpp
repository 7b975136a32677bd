/*
 * Picks the triangle filler for a model face or a piece of ground and hands the setup to it. Faces
 * are told apart by texel alpha, holes and transparency, and then mostly by how texel and colour
 * combine; ground computes an index from its stages. The families hold pointers to members of
 * fillertable, which are applied to fillers() at each dispatch. Texture limits and alpha weights
 * go into the setup before the dispatch.
 */
#include "renderer/fillerchoice.h"

#include <cstddef>

namespace tempera {
namespace {

using fillername = filler fillertable::*;

// Fillers that differ in how they combine texel and colour. Only modulating has a fog variant.
struct combinefamily {
  // The families below are filled in by position, so a change to the order of these members must
  // be made there too.
  fillername modulate;
  fillername modulatefog;
  fillername add;
  fillername subtract;
};

constexpr combinefamily keyfamily = {
    &fillertable::texturedtriangle_wrap_key, &fillertable::texturedtriangle_wrap_key_fog,
    &fillertable::texturedtriangle_wrap_key_add, &fillertable::texturedtriangle_wrap_key_sub};
constexpr combinefamily alphafamily = {
    &fillertable::texturedtriangle_wrap_alpha, &fillertable::texturedtriangle_wrap_alpha_fog,
    &fillertable::texturedtriangle_wrap_alpha_add, &fillertable::texturedtriangle_wrap_alpha_sub};
constexpr combinefamily clampfamily = {
    &fillertable::texturedtriangle_clamp, &fillertable::texturedtriangle_clamp_fog,
    &fillertable::texturedtriangle_clamp_add, &fillertable::texturedtriangle_clamp_sub};
// For a texture that repeats on one axis and is clamped on the other; setlimits tells the two axes
// apart.
constexpr combinefamily axisfamily = {
    &fillertable::texturedtriangle_axis, &fillertable::texturedtriangle_axis_fog,
    &fillertable::texturedtriangle_axis_add, &fillertable::texturedtriangle_axis_sub};

// A triangle whose `combine` means nothing is counted, but not drawn.
void dispatchcombine(const trianglesetup& setup, const combinefamily& family, int32_t combine,
                     bool fog) {
  if (combine >= 0 && combine < combineadd) {
    dispatch(fillers().*(fog ? family.modulatefog : family.modulate), setup);
  } else if (combine == combineadd) {
    // A fogged face that adds or subtracts is drawn without its fog.
    dispatch(fillers().*family.add, setup);
  } else if (combine == combinesubtract) {
    dispatch(fillers().*family.subtract, setup);
  } else {
    ++trianglecount;
  }
}

// An axis that repeats gets limits so wide that they change no texel.
void setlimits(trianglesetup& setup, bool repeatu, bool repeatv) {
  const auto least = [](bool repeat) -> int16_t { return repeat ? -INT16_MAX : 0; };
  const auto most = [](bool repeat) -> int16_t { return repeat ? INT16_MAX : lasttexel; };
  // Repeating along u alone gives limits of -32767 to 32767 in u, and of 0 to lasttexel in v.
  setup.texmin = {least(repeatu), least(repeatv)};
  setup.texmax = {most(repeatu), most(repeatv)};
}

// A kind that does not wrap counts as having no holes, even when the texture is not marked opaque.
bool hasholes(const textureinfo& info) { return !info.opaque && texturewraps(info); }

// Takes no combine: a face drawn with texel alpha ignores info.combine.
void facedispatch_texelalpha(const trianglesetup& setup, bool fog) {
  dispatch(
      fog ? fillers().texturedtriangle_wrap_texalpha_fog : fillers().texturedtriangle_wrap_texalpha,
      setup);
}

void facedispatch_key(const trianglesetup& setup, int32_t combine, bool fog) {
  dispatchcombine(setup, keyfamily, combine, fog);
}

void facedispatch_alpha(const trianglesetup& setup, int32_t combine, bool fog) {
  dispatchcombine(setup, alphafamily, combine, fog);
}

void facedispatch_opaque(trianglesetup& setup, const textureinfo& info, bool fog) {
  if (info.repeatu && info.repeatv) {
    // Here too info.combine is not consulted; fog alone decides between the two fillers.
    dispatch(fog ? fillers().texturedtriangle_wrap_fog : fillers().texturedtriangle_wrap, setup);
  } else {
    setlimits(setup, info.repeatu, info.repeatv);
    dispatchcombine(setup, info.repeatu || info.repeatv ? axisfamily : clampfamily, info.combine,
                    fog);
  }
}

// A family lists its fillers without and with fog, then the same with shadow, then all of those
// with alpha if it has any.
template <size_t Count>
void dispatchground(trianglesetup& setup, const fillername (&family)[Count], groundstages stages) {
  setlimits(setup, false, false);
  // Fog with alpha is 1 + 4 = 5. In a family of eight that is the filler for both; in a family of
  // four, 5 % 4 = 1 is fog without alpha.
  dispatch(fillers().*family[(stages.fog + 2 * stages.shadow + 4 * stages.alpha) % Count], setup);
}

}  // namespace

bool texturewraps(const textureinfo& info) {
  return info.kind != 1 && info.kind != 2 && (info.kind < 7 || info.kind > 9);
}

// True in just the cases in which facedispatch turns to the wrap fillers, so a change to its
// branches must be made here too.
bool facewraps(const textureinfo& info, uint8_t transparency) {
  return transparency != 0 || hasholes(info) || (info.repeatu && info.repeatv);
}

// With a transparency of 100, a texture with holes qualifies even if its texels carry no alpha;
// one without holes does not, even if they do.
bool facetexelalpha(const textureinfo& info, uint8_t transparency) {
  return hasholes(info) && (transparency != 0 || info.texelalpha);
}

void facedispatch_untextured(trianglesetup& setup, uint8_t transparency) {
  if (transparency == 0) {
    dispatch(fillers().gouraudtriangle, setup);
  } else {
    setalphaweights(setup, transparency);
    dispatch(fillers().gouraudtriangle_alpha, setup);
  }
}

void facedispatch(trianglesetup& setup, const textureinfo& info, uint8_t transparency, bool fog) {
  // This test comes first because it covers part of the faces with holes. Below it, the key branch
  // is left with transparency 0, and the alpha branch with textures that have no holes.
  if (facetexelalpha(info, transparency)) {
    // A transparency reaches the texel alpha through the alpha bytes of the corner colours.
    facedispatch_texelalpha(setup, fog);
  } else if (hasholes(info)) {
    facedispatch_key(setup, info.combine, fog);
  } else if (transparency != 0) {
    setalphaweights(setup, transparency);
    facedispatch_alpha(setup, info.combine, fog);
  } else {
    facedispatch_opaque(setup, info, fog);
  }
}

// The place in the list is the index that dispatchground computes: entry 3 must be fog with
// shadow, and entry 4 alpha alone.
void rasterizerdispatch_clamp(trianglesetup& setup, groundstages stages) {
  static constexpr fillername family[] = {&fillertable::texturedtriangle_clamp,
                                          &fillertable::texturedtriangle_clamp_fog,
                                          &fillertable::texturedtriangle_clamp_shadow,
                                          &fillertable::texturedtriangle_clamp_fog_shadow,
                                          &fillertable::texturedtriangle_clamp_alpha,
                                          &fillertable::texturedtriangle_clamp_alpha_fog,
                                          &fillertable::texturedtriangle_clamp_alpha_shadow,
                                          &fillertable::texturedtriangle_clamp_alpha_fog_shadow};
  dispatchground(setup, family, stages);
}

void rasterizerdispatch_remap(trianglesetup& setup, groundstages stages) {
  static constexpr fillername family[] = {&fillertable::texturedtriangle_remap,
                                          &fillertable::texturedtriangle_remap_fog,
                                          &fillertable::texturedtriangle_remap_shadow,
                                          &fillertable::texturedtriangle_remap_fog_shadow,
                                          &fillertable::texturedtriangle_remap_alpha,
                                          &fillertable::texturedtriangle_remap_alpha_fog,
                                          &fillertable::texturedtriangle_remap_alpha_shadow,
                                          &fillertable::texturedtriangle_remap_alpha_fog_shadow};
  dispatchground(setup, family, stages);
}

// With four entries, a request for alpha picks the same filler as one without it.
void rasterizerdispatch_triremap(trianglesetup& setup, groundstages stages) {
  static constexpr fillername family[] = {&fillertable::tritexturetriangle_remap,
                                          &fillertable::tritexturetriangle_remap_fog,
                                          &fillertable::tritexturetriangle_remap_shadow,
                                          &fillertable::tritexturetriangle_remap_fog_shadow};
  dispatchground(setup, family, stages);
}

// Alpha variants could be added only as a full set of four: with six entries, shadow with alpha
// would be 6 % 6 = 0, the plain filler.
void rasterizerdispatch_triclamp(trianglesetup& setup, groundstages stages) {
  static constexpr fillername family[] = {&fillertable::tritexturetriangle_clamp,
                                          &fillertable::tritexturetriangle_clamp_fog,
                                          &fillertable::tritexturetriangle_clamp_shadow,
                                          &fillertable::tritexturetriangle_clamp_fog_shadow};
  dispatchground(setup, family, stages);
}

}  // namespace tempera
