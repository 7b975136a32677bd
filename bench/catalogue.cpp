/*
 * Registers a drawing for each filler in fillertable, and for 8, 24 and 32-bit sprites under three
 * blends and three preblends, then prints the fastest and slowest of each family. entercatalogue
 * must come before runall, which does the timing, and printcatalogue after it. Names are the link:
 * entermember joins family and member with a slash, enterours appends the width, and
 * printcatalogue builds the same strings to look the times up.
 */
#include "catalogue.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "renderer/fillerchoice.h"
#include "sprite/sprite.h"

namespace tempera::bench {
namespace {

constexpr int side = 200;

// Holds a pointer to member and not a filler, so that a drawing can apply it to the table that
// fillers() returns at that moment.
struct namedfiller {
  const char* name;
  filler fillertable::*entry;
};

// clang-format off
#define FILLER(name) {#name, &fillertable::name}
// The static_assert below compares the number of rows with the number of fillers that fit in the
// table, so a filler added there stops the build until it has a row here.
constexpr namedfiller allfillers[] = {
    FILLER(flattriangle), FILLER(gouraudtriangle),
    FILLER(gouraudtriangle_perpixel), FILLER(gouraudtriangle_alpha),
    FILLER(texturedtriangle_wrap), FILLER(texturedtriangle_wrap_fog),
    FILLER(texturedtriangle_wrap_key), FILLER(texturedtriangle_wrap_key_fog),
    FILLER(texturedtriangle_wrap_alpha), FILLER(texturedtriangle_wrap_alpha_fog),
    FILLER(texturedtriangle_wrap_texalpha), FILLER(texturedtriangle_wrap_texalpha_fog),
    FILLER(texturedtriangle_wrap_key_add), FILLER(texturedtriangle_wrap_key_sub),
    FILLER(texturedtriangle_wrap_alpha_add), FILLER(texturedtriangle_wrap_alpha_sub),
    FILLER(texturedtriangle_clamp), FILLER(texturedtriangle_clamp_fog),
    FILLER(texturedtriangle_clamp_add), FILLER(texturedtriangle_clamp_sub),
    FILLER(texturedtriangle_clamp_alpha), FILLER(texturedtriangle_clamp_alpha_fog),
    FILLER(texturedtriangle_clamp_shadow), FILLER(texturedtriangle_clamp_fog_shadow),
    FILLER(texturedtriangle_clamp_alpha_shadow), FILLER(texturedtriangle_clamp_alpha_fog_shadow),
    FILLER(texturedtriangle_axis), FILLER(texturedtriangle_axis_fog),
    FILLER(texturedtriangle_axis_add), FILLER(texturedtriangle_axis_sub),
    FILLER(texturedtriangle_remap), FILLER(texturedtriangle_remap_fog),
    FILLER(texturedtriangle_remap_alpha), FILLER(texturedtriangle_remap_alpha_fog),
    FILLER(texturedtriangle_remap_shadow), FILLER(texturedtriangle_remap_fog_shadow),
    FILLER(texturedtriangle_remap_alpha_shadow), FILLER(texturedtriangle_remap_alpha_fog_shadow),
    FILLER(tritexturetriangle_remap), FILLER(tritexturetriangle_remap_fog),
    FILLER(tritexturetriangle_remap_shadow), FILLER(tritexturetriangle_remap_fog_shadow),
    FILLER(tritexturetriangle_clamp), FILLER(tritexturetriangle_clamp_fog),
    FILLER(tritexturetriangle_clamp_shadow), FILLER(tritexturetriangle_clamp_fog_shadow),
};
// clang-format on
static_assert(std::size(allfillers) == sizeof(fillertable) / sizeof(filler));

// Gives each member 120 / 8 = 15 turns at a width, where a contest gets 120.
void entermember(family& into, const std::string& name, const drawing& draw) {
  into.members.push_back(name);
  enterours(into.name + "/" + name, draw, manyturns / 8);
}

// A triangle that has what every stage reads.
trianglesetup fullsetup(screen& on) {
  static const std::vector<uint8_t> shadowcells(size_t(texturesize) * shadowpatch::pitch, 200);
  trianglesetup setup;
  // The top edge is 200 long and the second corner lies 200 below it, so the area is 20,000
  // pixels, the figure that enterfillers gives its family. The shift by 30 does not change it.
  setup.corners = {{{301, 201, 1 / 900.0F, 0x30FF8040, 0, 0},
                    {301 + 30, 201 + side, 1 / 1000.0F, 0x5040FF80, 0, lasttexel},
                    {301 + side, 201, 1 / 1200.0F, 0x708040FF, lasttexel, 0}}};
  uint16_t id = 10;
  for (triangletexture& texture : setup.textures) {
    addtexture(on, ++id);
    texture = {on.context.findtexture(id)->pixels, 4 * texturesize, {}};
  }
  setup.texmax = {lasttexel, lasttexel};
  setup.shadow = {shadowcells, 3};
  setalphaweights(setup, 100);
  return setup;
}

family enterfillers(screen& on) {
  family all{"fillers", side * side / 2.0};
  const trianglesetup setup = fullsetup(on);
  for (const namedfiller& each : allfillers) {
    // Copies the setup and the table entry, since the drawing runs after this function has
    // returned.
    entermember(all, each.name, [=] { dispatch(fillers().*each.entry, setup); });
  }
  return all;
}

struct spritefamilies {
  template <class Sprite, class... Source>
  void enter(screen& on, const std::string& format, const Source&... source) {
    // Shared by the 27 drawings made below, which keep it alive after this call.
    const auto sprite = std::make_shared<Sprite>(on.context, on.pool, source...);
    // Indexed by the blend constants, so the texts must stand in the order of their values.
    const char* blends[] = {" replace", " transparent", " additive"};
    const char* preblends[] = {", modulated", "", ", tinted"};
    for (const int32_t blend : {BM_REPLACE, BM_TRANSPARENT, BM_ADDITIVE}) {
      for (const int32_t preblend : {PBM_MODULATE, PBM_NONE, PBM_TINT}) {
        const std::string name = format + blends[blend] + preblends[preblend];
        const drawmodes modes{preblend, 0xC0E0A060, blend};
        entermember(plain, name, [=] { sprite->view().draw(301, 201, modes); });
        // 250 x 160 is 40,000 pixels, as many as the unscaled 200 x 200, so one pixel count serves
        // both families.
        entermember(scaled, name, [=] { sprite->view().drawscaled({301, 201, 250, 160}, modes); });
        // The edges from the first corner are (160, 120) and (-120, 160), both 200 long and at
        // right angles, so this covers 40,000 pixels too.
        entermember(turned, name, [=] {
          sprite->view().transformdraw({{421, 201}, {581, 321}, {301, 361}}, modes);
        });
      }
    }
  }

  family plain{"plain sprites", side* side};
  family scaled{"scaled sprites", side* side};
  family turned{"turned sprites", side* side};
};

}  // namespace

std::vector<family> entercatalogue(screen& on) {
  const std::vector<uint32_t> words = noise(side * side);
  // Keeps the low byte of each word: 0x12345678 becomes 0x78.
  const std::vector<uint8_t> bytes(words.begin(), words.end());
  const arrayrows<uint32_t> rows{words, 0, side};
  spritefamilies sprites;
  sprites.enter<sprite_8>(on, "8-bit", noise(256), arrayrows<uint8_t>{bytes, 0, side}, side, side);
  sprites.enter<sprite_24>(on, "24-bit", rows, side, side);
  sprites.enter<sprite_32>(on, "32-bit", rows, side, side);
  sprites.enter<sprite_24>(on, "grabbed 24-bit", rectangle{0, 0, side, side});
  sprites.enter<sprite_32>(on, "grabbed 32-bit", rectangle{0, 0, side, side});
  return {enterfillers(on), sprites.plain, sprites.scaled, sprites.turned};
}

void printcatalogue(const std::vector<family>& families) {
  std::printf("\n%-40s%9s%9s\n", "Million pixels a second", "AVX2", "SSE2");
  for (const family& all : families) {
    // 40,000 pixels in 20 microseconds make 2,000. The default width lets max and min call this
    // with the member alone, so the ranking goes by AVX2, and the SSE2 column shows that same
    // member.
    const auto rate = [&](const std::string& member, const char* width = "/AVX2") {
      return all.pixels / secondsof(all.name + "/" + member + width) / 1e6;
    };
    const auto print = [&](const char* rank, const std::string& member) {
      const std::string count = std::to_string(all.members.size());
      std::printf("%-40s", (rank + (" of " + count) + " " + all.name).c_str());
      printcell(rate(member));
      printcell(rate(member, "/SSE2"));
      std::printf("  %s\n", member.c_str());
    };
    print("fastest", std::ranges::max(all.members, {}, rate));
    print("slowest", std::ranges::min(all.members, {}, rate));
  }
}

}  // namespace tempera::bench
