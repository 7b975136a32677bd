/*
 * Builds the table of native calls that a fuzz test can make with random arguments. The constants
 * are recipes, each of which makes one argument; CALL joins a list of them to a JNI function, and
 * describe wraps both in a step that first makes the arguments and then returns an invocation to
 * run on an object. Recipes draw from luck and take common sizes from plan, so plan has to be set
 * before a call is prepared if its arrays and counts are to agree. When a call is spoilt, numbers
 * are altered and references may become null. The table itself is built once, by calls().
 */
#include "calls.h"

#include <tuple>
#include <type_traits>

#include "b.h"
#include "ca.h"
#include "client.h"
#include "fa.h"
#include "g.h"
#include "ga.h"
#include "k.h"
#include "pa.h"
#include "q.h"
#include "qa.h"
#include "ra.h"
#include "recipes.h"
#include "v.h"
#include "va.h"
#include "w.h"
#include "xa.h"

namespace tempera::fuzz {
namespace {

// Makes one argument for a parameter of the prototype. Every JNI reference type is a pointer, and
// so takes the first branch; integers and floating-point numbers take the second.
template <class Parameter>
Parameter argument(jvm::frame& frame, const recipe<Parameter>& from) {
  if constexpr (std::is_pointer_v<Parameter>) {
    // The frame gets the reference before the native function sees it. The cast to the parameter's
    // own type, such as jintArray, is not checked at run time, so the recipe has to make an object
    // of the right kind.
    return static_cast<Parameter>(frame.pass(from.make()));
  } else {
    // The number is made first in either case, because spoil takes the sound value as its starting
    // point.
    const auto sound = cook<Parameter>(from);
    return spoilt() ? spoil(sound) : sound;
  }
}

// The prototype decides how many recipes there are, and of which kinds.
template <class Result, class... Parameters>
call describe(std::string_view name, Result (*entry)(JNIEnv*, jobject, Parameters...),
              const recipe<Parameters>&... recipes) {
  // Holds copies of the recipes and not of their results, so one table entry can be prepared many
  // times with new arguments each time.
  const auto prepare = [=](jvm::frame& frame) -> invocation {
    // Braces evaluate their elements from left to right, which the arguments of a function call do
    // not promise. The recipes therefore use up random numbers in parameter order, and the same
    // numbers lead to the same arguments with any compiler.
    const std::tuple<Parameters...> arguments{argument<Parameters>(frame, recipes)...};
    // The arguments are copied into the closure, but the frame is captured by reference: an
    // invocation has to run while the frame it was prepared in still exists.
    return [&, entry, arguments](jobject self) -> objectptr {
      // The environment is looked up when the call runs and not when it is prepared, as a JNIEnv
      // belongs to one thread.
      const auto run = [&](Parameters... each) { return entry(jvm::env(), self, each...); };
      // With a pointer result this returns, and the second apply below is compiled but never
      // reached, so the function runs once. Any other result is dropped, and the caller gets null.
      if constexpr (std::is_pointer_v<Result>) return frame.receive(std::apply(run, arguments));
      std::apply(run, arguments);
      return nullptr;
    };
  };
  return {name, prepare};
}

// CALL(w, QA, pool) becomes describe("w.QA", Java_w_QA, pool). The name is a string literal, so a
// view of it stays valid for the whole run. __VA_OPT__ leaves out the comma for a method without
// parameters, as in CALL(w, p).
#define CALL(type, method, ...) \
  describe(#type "." #method, Java_##type##_##method __VA_OPT__(, ) __VA_ARGS__)

// Picks an object of the named type anew for every call. Only a spoilt call draws the one chance
// in four of null here. The closure keeps just a view of the type, so pass a literal.
reference<jobject> an(std::string_view type) {
  return {[=] { return spoilt() && luck.onein(4) ? nullptr : client::pick(type); }};
}

// Objects.
const auto context = an("w"), pool = an("g"), matrix = an("qa"), mask = an("va"), model = an("xa"),
           ground = an("fa"), shadow = an("pa"), anything = an("Object");
// One element in eight is null even when the call is not spoilt, so k.va and k.D meet gaps in
// ordinary arrays too.
const auto models = objects(range(0, 4), [] { return luck.onein(8) ? nullptr : model.make(); });

// Numbers of every kind.
const number any = [] { return luck.word(); };
// The constants are initialised from top to bottom, and many copy earlier ones, as fx copies x. A
// recipe has to stand below those it is made from.
const number unused = 0, flag = range(0, 1), seldom = mostly(0, 1), byte = range(0, 255);
const number count = &shape::count;
// As 32-bit values, -0x1000000 to -1 are 0xFF000000 to 0xFFFFFFFF, so the first range has a top
// byte of 255 and the second one of 0. Naming `any` twice makes an arbitrary word likelier.
const number colour = oneof({any, any, 0, -1, range(-0x1000000, -1), range(0, 0xFFFFFF)});
const number hsl = oneof({range(0, 0xFFFF), range(1000, 1002)});
// The multiples of 4096 divide 0 to 16383 into four equal parts. They are a choice of their own
// because a draw from all 16384 values would hardly ever hit one. The last range adds small angles
// on both sides of 0.
const number angle = oneof({times(range(0, 3), 4096), range(0, 16383), range(-300, 300)});

// On and around a target of up to 70 x 50 pixels.
const number x = range(-20, 60), y = range(-20, 40), size = mostly(range(0, 70), range(0, 400));
// Either a whole number from the integer recipe or a fraction from a wider range, so that vertices
// on exact pixel positions stay common.
const number fx = oneof({x, real(-20, 90)}), fy = oneof({y, real(-20, 70)});
// An inset and a patch are used together as a start and a size. Their sum is at most 3 + 12 = 15,
// which keeps such an area small and near the origin.
const number inset = range(0, 3), patch = range(0, 12), mode = range(0, 2);

// Images.
const number width = &shape::width, height = &shape::height;
const number offset = &shape::offset, scanline = &shape::scanline;
// The shortest array that holds the image: it ends with the last pixel of the last row, without
// the rest of that scanline. Offset 2, scanline 10, width 8 and height 3 give 2 + 2 x 10 + 8 = 30.
// Reading one pixel further leaves the array. Height 0 is handled apart, as the formula would
// subtract a scanline.
const number imagelength = [] {
  return plan.height == 0 ? 0 : plan.offset + (plan.height - 1) * plan.scanline + plan.width;
};
// The length comes from the same plan as offset, scanline, width and height, so these have to be
// passed along with the image for it to fit them.
const auto image = ints(imagelength, {colour});
const number index = oneof({0, byte, range(0, 3)});
// The length is independent of the indices. A palette of 10 colours can meet an index of 200,
// which then has no entry.
const auto palette = maybe(ints(oneof({256, byte}), {colour}));
const number glyphcount = &shape::glyphs;
// Each glyph is an array of its own with width x height bytes, the planned size, whatever the two
// arrays below say about it.
const auto glyphs = objects(glyphcount, bytes(times(width, height), index).make);
// Never more than the planned width, and the heights follow the same rule, so a glyph's stated
// size fits its bytes. With a plan of 8 x 10 there are 80 bytes, and a glyph stated as 5 x 10 uses
// 50 of them.
const auto glyphwidths = ints(glyphcount, {mostly(width, below(width))});
const auto glyphheights = ints(glyphcount, {mostly(height, below(height))});
const auto glyphoffsets = ints(glyphcount, {range(-5, 5)});
// Not tied to the planned number of glyphs, since the font picked for the call may have been made
// under another plan.
const number glyph = mostly(0, range(0, 5));

// The scene lies around (200, 0, 200), where the camera looks from some 600 units away.
const number across = range(60, 340), up = range(-100, 20), nudge = range(-60, 60);
const number divisor = oneof({-1, range(300, 900)});
const auto point = ints(3, {across});
const auto screenaxis = maybe(ints(6, {0}));
const auto picked = ints(oneof({7, 28}), {0});

// Textures.
const number texture = mostly(range(0, 3), -1);
// A requested texture takes precedence, so that the answer carries the number that was asked for.
// The argument of value_or is evaluated in either case, so one random number is used up whether
// there is a request or not.
const number stored = [] { return client::requestedtexture.value_or(luck.below(4)); };
const number kind = oneof({0, 4, 8, range(0, 9)}), combine = range(0, 5);
const number tint = oneof({0, byte}), speed = oneof({0, range(-3, 3)});
// 16384 texels, whatever the plan. 0 and -1 are listed by themselves because an arbitrary word is
// almost never either of them.
const auto texels = ints(128 * 128, {any, any, 0, any, -1});

// Models.
const number vertices = &shape::vertices, drawnvertices = &shape::drawnvertices;
const number faces = &shape::faces, mappings = &shape::mappings;
// The three fixed values make vertices share coordinates far more often than the range alone
// would, which gives faces that are flat against an axis or have no area.
const auto coordinates = ints(vertices, {oneof({range(-100, 100), -64, 0, 64})});
// Corners stay below the number of drawn vertices, while the mapping vertices further down may
// name any vertex of the model.
const auto corners = shorts(faces, below(drawnvertices));
// Few values on purpose of matching: models get their labels from this recipe, and so do the label
// lists passed to xa.va and xa.aa, so the two often meet.
const number label = mostly(range(0, 3), oneof({-1, 255})), layers = oneof({-1, range(0, 7)});
// 0 is named twice to weight it, and the top two values have a choice of their own, so both ends
// of the byte turn up often.
const number priority = range(0, 11), transparency = oneof({0, 0, byte, range(254, 255)});
const auto mappingvertices = shorts(mappings, below(vertices));
// Zero and negative scales are ordinary input here and do not need a spoilt call.
const auto mappingscales = ints(mappings, {oneof({0, 64, 1024, range(-2000, 2000)})});
const auto mappingoffsets = ints(mappings, {byte});
const number functions = mostly(-1, any);
// A bit survives the AND only if both words have it, one time in four, so about 8 of the 32 bits
// are set. -1 sets them all, and `any` sets about half.
const number fewerfunctions = oneof({-1, any, [] { return luck.word() & luck.word(); }});
// The array can be null, empty or filled, which are three different cases. below(1) can only give
// 0, so part of the entries drawn first name number 0 whatever the count of faces.
const auto effects = maybe(
    ints(oneof({0, 8, 24}), {below(oneof({1, faces})), size, size, texture, mode, mode, flag}));
const number step = oneof({range(0, 3), range(0, 10)}), amount = oneof({0, 128, range(-200, 200)});
const auto labels = ints(count, {label});
const auto frame = maybe(ints(14, {oneof({0, 0x7FFF, range(-0x10000, 0x10000)})}));

// Particles.
const number fixed = times(across, 4096);
// Three ints for each particle, while the other arrays have one element each: a count of 4 makes
// 12 positions and 4 colours, sizes, textures and priorities. The scaled values stay far inside an
// int, the largest being 340 x 4096 = 1392640.
const auto positions = ints(times(count, 3), {fixed, times(up, 4096), fixed});
const auto colours = ints(count, {colour});
const auto sizes = ints(count, {oneof({range(0, 5000), range(0, 60000)})});
// `texture` can be -1 already; naming it again makes particles without a texture number of 0 or
// more common.
const auto textures = shorts(count, oneof({-1, texture}));
const auto priorities = bytes(count, priority);

// Grounds.
const number columns = &shape::columns, rows = &shape::rows, tilecorners = &shape::corners;
// Heights belong to the corners of tiles, of which there is one more than tiles in each direction.
// A ground of 4 columns and 3 rows gets 5 arrays of 4 heights.
const auto heights = objects(plus(columns, 1), alike(plus(rows, 1), range(-40, 40)).make);
// The weight on 1 makes the calls that fill a tile, change it and draw it land on the same one,
// instead of mostly on tiles that nothing has filled.
const number tile = mostly(1, range(0, 2));
// Both ends, 0 and 128, are named twice, so corners often lie on the border of the range and
// coincide with one another.
const auto withintile = ints(tilecorners, {oneof({0, 0, 128, 128, 64, range(0, 128)})});
const auto tilecolours = alike(tilecorners, mostly(hsl, -1));

// clang-format off
#define SPRITE(type, masked, mappedmasked)                                  \
  CALL(type, p).weighs(3),                                                  \
  CALL(type, YA).weighs(1), CALL(type, ZA).weighs(1),                       \
  CALL(type, RA).weighs(1), CALL(type, Q).weighs(1),                        \
  CALL(type, ha, patch, patch, patch, patch),                               \
  CALL(type, ja, ints(4, {0})).weighs(1),                                   \
  CALL(type, W, x, y, mode, colour, mode).weighs(20),                       \
  CALL(type, la, x, y, size, size, mode, colour, mode),                     \
  CALL(type, ya, x, y, size, size, mode, colour, mode).weighs(20),          \
  CALL(type, H, fx, fy, fx, fy, fx, fy, mode, colour, mode).weighs(20),     \
  CALL(type, masked, x, y, mask, x, y),                                     \
  CALL(type, mappedmasked, fx, fy, fx, fy, fx, fy, mask, x, y)

// The calls for a sprite type whose pixels are words. The methods have different names in each
// type, so they are parameters: WORDSPRITE(ca, n, e, ma) describes ca.n, ca.e and ca.ma, and then
// SA and XA under their common names.
#define WORDSPRITE(type, blank, fromimage, fromtarget)                                     \
  CALL(type, blank, context, pool, width, height).creates().weighs(4),                     \
  CALL(type, fromimage, context, pool, image, offset, scanline, width, height).creates(),  \
  CALL(type, fromtarget, context, pool, inset, inset, patch, patch).creates(),             \
  CALL(type, SA, inset, inset, below(width), below(height), image, offset, scanline),      \
  CALL(type, XA, inset, inset, patch, patch, inset, inset)

// The arguments that w.l and w.J have in common; w.J takes the texels after them. The macro is
// expanded before describe sees it, so each item counts as a separate recipe.
#define DESCRIPTION \
  stored, tint, tint, flag, flag, mostly(0, seldom), speed, speed, kind, hsl, combine, flag, flag

// The strings given to `then` have to equal the names that CALL makes from type and method. The
// compiler does not compare them, so whoever renames or removes an entry has to search the lists
// as well.
std::vector<call> describeall() {
  return {
    // The context.
    CALL(w, W, reference<jobject>{[] { return luck.onein(16) ? nullptr : anything.make(); }},
         unused, unused).creates().weighs(1)
        .then({"w.QA", "w.e", "w.SA", "w.GA", "w.d", "w.B", "w.Q", "w.WA"}),
    CALL(w, p).weighs(1),
    CALL(w, ua).weighs(1),
    CALL(w, QA, pool).weighs(3),
    CALL(w, PA, any, any, any, any, any).weighs(1),
    CALL(w, OA).weighs(1), CALL(w, Y).weighs(1), CALL(w, pa).weighs(1),
    CALL(w, e, an("b")).then({"w.GA"}),
    CALL(w, ea, an("ca")).weighs(4).then({"w.GA"}),
    CALL(w, N, an("v")).weighs(4).then({"w.GA"}),
    CALL(w, va),
    CALL(w, ba, patch, patch, range(20, 80), range(20, 60)),
    CALL(w, HA, patch, patch, size, size).weighs(3),
    CALL(w, MA, ints(4, {0})).weighs(1),
    CALL(w, t, colour).weighs(3),
    CALL(w, P, x, y, size, size, colour, mode),
    CALL(w, ma, x, y, size, colour, mode),
    CALL(w, IA, x, y, size, colour, mode),
    CALL(w, A, x, y, x, y, colour, mode),
    CALL(w, NA, x, y, x, y, colour, mode, mask, x, y),
    CALL(w, ZA, x, y, size, colour, mode),
    CALL(w, ra, colour, mask, x, y),
    CALL(w, K, x, y, size, size, colour, colour, bytes(times(width, height), flag), width, mode),
    CALL(w, sa, inset, inset, patch, patch),
    CALL(w, f, inset, inset, below(width), below(height), image, offset, scanline),
    CALL(w, SA, reference<jobject>{client::camera}).weighs(3),
    CALL(w, d, oneof({50, range(0, 100), range(200, 600)}), oneof({3500, range(500, 900)})),
    CALL(w, AA).weighs(1), CALL(w, r).weighs(1),
    CALL(w, da, fx, fx).weighs(1), CALL(w, aa).weighs(1), CALL(w, T).weighs(1),
    CALL(w, GA, range(10, 30), range(10, 25), range(60, 200), range(60, 200)),
    CALL(w, fa).weighs(1),
    CALL(w, F, across, up, across).weighs(3),
    CALL(w, v, across, up, across, ints(2, {0})).weighs(3),
    CALL(w, H, across, up, across, divisor, point).weighs(3),
    CALL(w, VA, across, up, across, across, up, across).weighs(3),
    CALL(w, JA, real(0, 2)).weighs(4),
    CALL(w, B, colour, real(0, 2), real(0, 2), nudge, range(-20, 200), nudge),
    CALL(w, WA, count, ints(times(count, 5), {across, up, across, range(0, 600), colour}),
         floats(count, real(0, 1.2))),
    CALL(w, ya, mostly(8, range(1, 256))).weighs(4),
    CALL(w, Q, colour, mostly(0, -1), unused),
    CALL(w, s, range(-100, 200), colour, unused, unused).weighs(5),
    CALL(w, a, range(-100, 200), colour, unused, unused).weighs(3),
    CALL(w, n),
    CALL(w, l, DESCRIPTION),
    CALL(w, J, DESCRIPTION, texels).weighs(4),
    CALL(w, u, any).weighs(4),

    // Pools, canvases and masks.
    CALL(g, TA, context, oneof({0, range(0, 20000), 1 << 16})).creates().weighs(1),
    CALL(g, p).weighs(1), CALL(g, T).weighs(1),
    CALL(g, IA).weighs(1)
        .then({"v.YA", "v.W", "ca.ha", "ca.la", "q.H", "v.c", "w.N", "w.ra", "ga.B", "ra.QA",
               "xa.SA", "xa.u", "k.MA", "k.va", "k.W", "fa.pa", "xa.EA", "v.p", "ca.p"}),
    CALL(b, FA, context, anything, oneof({64, width}), oneof({48, height})).creates().weighs(4)
        .then({"w.e"}),
    CALL(b, U, anything, width, height).weighs(3).then({"w.e"}),
    CALL(b, ya).weighs(1),
    CALL(b, TA, x, y, size, size).weighs(1),
    CALL(b, p).weighs(1),
    CALL(va, BA, context, pool, unused, unused, ints(height, {x}), ints(height, {size})).creates(),
    CALL(va, p).weighs(3),
    CALL(pa, p).weighs(3),

    // Matrices.
    CALL(qa, pa).creates().weighs(2).then({"qa.ca", "qa.W"}),
    CALL(qa, p).weighs(2),
    CALL(qa, v).weighs(2),
    CALL(qa, g, angle).weighs(2).then({"qa.W"}),
    CALL(qa, ca, angle).weighs(2),
    CALL(qa, A, angle).weighs(2).then({"qa.W"}),
    CALL(qa, U, across, up, across),
    CALL(qa, ea, angle).weighs(2), CALL(qa, EA, angle).weighs(2), CALL(qa, d, angle).weighs(2),
    CALL(qa, W, across, up, across).weighs(2),
    CALL(qa, YA, nudge, nudge, nudge, angle, angle, angle).weighs(2),
    CALL(qa, P, across, range(-600, -200), range(-300, 0), 200, 0, 200, 0, 1, 0).weighs(2),
    CALL(qa, k, matrix, matrix).weighs(2),
    CALL(qa, ha, matrix).weighs(2),
    CALL(qa, KA, point).weighs(2), CALL(qa, wa, point).weighs(2),
    CALL(qa, oa, across, up, across, point).weighs(2),
    CALL(qa, K, across, up, across, point).weighs(2),

    // Sprites and fonts.
    SPRITE(q, XA, Z), SPRITE(ca, pa, LA), SPRITE(v, c, HA),
    WORDSPRITE(ca, n, e, ma), WORDSPRITE(v, V, ta, OA),
    CALL(q, DA, context, pool, palette, bytes(imagelength, index), offset, scanline, width, height)
        .creates(),
    CALL(v, oa, inset, inset, range(0, 4)),
    CALL(ra, va, context, pool, glyphs, glyphwidths, glyphheights, glyphoffsets, glyphoffsets)
        .creates(),
    CALL(ra, p).weighs(3),
    CALL(ra, B, glyph, x, y, colour, unused),
    CALL(ra, OA, glyph, x, y, colour, unused, mask, x, y),
    CALL(ra, QA, glyph, x, y, colour, unused),
    CALL(ga, X, context, pool, glyphs, palette, glyphwidths, glyphheights, glyphoffsets,
         glyphoffsets).creates(),
    CALL(ga, p).weighs(3),
    CALL(ga, B, glyph, x, y, colour, flag),
    CALL(ga, v, glyph, x, y, colour, flag, mask, x, y),
    CALL(ga, QA, glyph, x, y, colour, flag),

    // The renderer.
    CALL(k, ya, context, mostly(mostly(700, 17000), range(0, 30)),
         mostly(mostly(400, 66000), range(0, 20))).creates().weighs(3),
    CALL(k, p).weighs(1), CALL(k, GA).weighs(1), CALL(k, Q).weighs(1),
    CALL(k, q, context, x, y, x, y, colour, patch, unused),
    CALL(k, YA, fx, fy, fx, fy, fx, fy, colour, colour, colour),
    CALL(k, W, ground, tile, tile).weighs(60),
    CALL(k, aa, ground, x, y, range(256, 8000), range(-1, 1), range(-1, 1), range(1, 5),
         range(1, 5), objects(range(2, 6), maybe(bytes(range(2, 6), mostly(1, 0))).make)),
    CALL(k, ia, model, range(5, 35), range(5, 30), matrix, flag),
    CALL(k, U, model, picked, matrix),
    CALL(k, s, model, model, oneof({0, 64}), 0, oneof({0, nudge}), unused).weighs(20),
    CALL(k, MA, model, matrix, screenaxis, unused).weighs(40),
    CALL(k, LA, model, matrix, screenaxis, divisor, unused).weighs(20),
    CALL(k, va, context, models, matrix, screenaxis, divisor, unused).weighs(30),
    CALL(k, FA, context, model, matrix, screenaxis, unused, positions, colours, sizes, textures,
         priorities, count, picked).weighs(20),
    CALL(k, D, context, models, matrix, screenaxis, unused, positions, colours, sizes, textures,
         priorities, count, picked).weighs(20),
    CALL(k, J, context, positions, colours, sizes, textures, count),

    // Models.
    CALL(xa, P, context, pool, vertices, drawnvertices, coordinates, coordinates, coordinates,
         maybe(ints(vertices, {label})), maybe(shorts(vertices, layers)),
         faces, corners, corners, corners, maybe(bytes(faces, mostly(flag, range(2, 3)))),
         maybe(bytes(faces, priority)), maybe(bytes(faces, transparency)),
         maybe(bytes(faces, mostly(below(mappings), 255))), shorts(faces, hsl),
         maybe(shorts(faces, texture)), maybe(ints(faces, {label})), oneof({255, priority}),
         maybe(shorts(faces, layers)),
         mappings, bytes(mappings, range(0, 3)), mappingvertices, mappingvertices, mappingvertices,
         mappingscales, mappingscales, mappingscales, bytes(mappings, byte),
         bytes(mappings, range(0, 3)), mappingoffsets, mappingoffsets, mappingoffsets,
         ints(7, {below(vertices)}), range(0, 2), flag,
         functions, oneof({0, 0x10, byte}), range(0, 200), range(300, 1500), effects)
        .creates().weighs(50).then({"k.MA"}),
    CALL(xa, oa, context).creates().weighs(3),
    CALL(xa, p).weighs(5),
    CALL(xa, SA, model, model, fewerfunctions, flag, flag).weighs(50),
    CALL(xa, RA).weighs(1),
    CALL(xa, D, fewerfunctions).weighs(5),
    CALL(xa, h).weighs(3),
    CALL(xa, va, step, labels, amount, amount, amount, flag, flag).weighs(40),
    CALL(xa, aa, step, labels, amount, amount, amount, flag, layers, frame).weighs(40),
    CALL(xa, za, step, amount, amount, amount).weighs(20),
    CALL(xa, KA),
    CALL(xa, W, angle).weighs(4), CALL(xa, ma, angle).weighs(4), CALL(xa, K, angle).weighs(4),
    CALL(xa, o, angle).weighs(4), CALL(xa, C, angle).weighs(4), CALL(xa, i, angle).weighs(4),
    CALL(xa, a, nudge, nudge, nudge),
    CALL(xa, L),
    CALL(xa, n, amount, amount, amount),
    CALL(xa, q, hsl, hsl),
    CALL(xa, u, texture, texture),
    CALL(xa, X, byte).weighs(3), CALL(xa, A, range(0, 1500)).weighs(3),
    CALL(xa, da, range(0, 6), oneof({any, range(0, 65536)}), ground, maybe(ground), across, up,
         across).weighs(30),
    CALL(xa, Y).weighs(1), CALL(xa, pa).weighs(1), CALL(xa, k).weighs(1), CALL(xa, g).weighs(1),
    CALL(xa, ta).weighs(1), CALL(xa, MA).weighs(1), CALL(xa, B).weighs(1), CALL(xa, l).weighs(1),
    CALL(xa, Z).weighs(1), CALL(xa, S).weighs(1),
    CALL(xa, sa, matrix, divisor),
    CALL(xa, EA, maybe(shadow)).then({"fa.H"}),

    // Grounds.
    CALL(fa, i, context, pool, columns, rows, heights, heights, mostly(128, range(1, 1024)), unused,
         oneof({0x18, 0x18, range(0, 0x3F)})).creates().then({"fa.pa"}),
    CALL(fa, p).weighs(2),
    CALL(fa, ca, across, across).weighs(4),
    CALL(fa, ua, tile, tile).weighs(2),
    CALL(fa, qa, tile, tile, range(0, 90)),
    CALL(fa, pa, tile, tile, withintile, maybe(ints(tilecorners, {nudge})), withintile,
         maybe(alike(tilecorners, range(0, 300))), tilecolours, maybe(tilecolours),
         alike(tilecorners, texture), maybe(alike(tilecorners, oneof({128, range(0, 512)}))),
         colour, oneof({0, byte}), unused, mostly(1, 0)).weighs(60)
        .then({"fa.OA", "fa.H", "k.W"}),
    CALL(fa, aa).weighs(2),
    CALL(fa, a, inset, across, up, across, range(0, 400), colour, alike(49, range(0, 5))).weighs(25)
        .then({"fa.G", "k.W"}),
    CALL(fa, G, floats(8, real(0, 1.2))).weighs(4),
    CALL(fa, N, inset),
    CALL(fa, H, shadow, range(100, 250), nudge, range(100, 250), unused, unused).weighs(20),
    CALL(fa, ba, shadow, range(100, 250), nudge, range(100, 250), unused, unused),
    CALL(fa, OA, tile, tile, maybe(shadow)),
  };
}
// clang-format on

}  // namespace

const std::vector<call>& calls() {
  // Built on the first call, which has to come after the constants above are initialised, and so
  // not from a static initialiser in another file. Later calls return the same vector, so
  // references to its elements stay valid.
  static const std::vector<call> all = describeall();
  return all;
}

}  // namespace tempera::fuzz
