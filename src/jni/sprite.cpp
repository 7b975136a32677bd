/*
 * Connects the Java classes q, ca and v to sprite_8, sprite_24 and sprite_32. One macro writes the
 * entry points that all three share, another those of the two word-pixel classes, and both take as
 * arguments the method names that differ by class. Creation runs through ownersof, then a hold on
 * any Java array, then create, which ties a native sprite to the Java object. Later calls look
 * that sprite up again: with serves drawing and pixel copies, withshape serves sizes and borders.
 * The palette constructor of q and the alpha call of v stand by themselves at the end.
 */
#include "sprite/sprite.h"

#include <array>

#include "ca.h"
#include "q.h"
#include "rendercontext/memorypool.h"
#include "rendercontext/rendercontext.h"
#include "rendercontext/spanmask.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"
#include "v.h"

using namespace tempera;

namespace {

// What a sprite is made for, looked up before any of its Java arrays is taken.
struct owners {
  // Both members are references, so an owners keeps nothing alive. It is good only while the
  // native context and pool exist, which is why the entry points hold it in a local and use it
  // within the same call.
  rendercontext& context;
  memorypool& pool;
};

// The first step of each entry point that makes a sprite. If a lookup throws, the call ends here
// with no array held and nothing attached to the Java object. Keep it ahead of the array holders
// when adding another way to make a sprite.
owners ownersof(JNIEnv* env, jobject context, jobject pool) {
  // Looked up in a statement of its own, ahead of the pool, so when both lookups would fail it is
  // the context's failure that is met.
  rendercontext& owner = getnativeid<rendercontext>(env, context);
  return {owner, getnativeid<memorypool>(env, pool)};
}

// The last step of each entry point that makes a sprite. The arguments tell the ways apart: a
// width and height for a blank sprite, a row view with a width and height for one made from an
// array, a rectangle for one grabbed from the target, and a palette ahead of the rows for
// sprite_8. Row views point into Java arrays that the caller holds, so those holders must outlive
// this call. They do, being locals of the guarded body that are destroyed after create returns.
template <class Sprite, class... Arguments>
void create(JNIEnv* env, jobject self, const owners& made, const Arguments&... arguments) {
  // The context and pool go first and the rest follows in the order given. For a blank sprite_24
  // of 16 by 8 the values handed on after self are the context, the pool, 16 and 8.
  setnativeid<Sprite>(env, self, made.context, made.pool, arguments...);
}

// A whole entry point: runs `operation(sprite)` under the guard.
template <class Sprite, class Operation>
auto with(JNIEnv* env, jobject self, Operation operation) {
  // The lookup sits inside the guarded body together with the operation, so an exception from
  // either is met by the same guard. It also comes before the operation: the SA entry points take
  // their critical array inside the operation, and so only once the sprite has been found. Moving
  // the array out in front would put a lookup through env inside the time the array is held. The
  // operation's result is handed back through guarded; the entry points that use this return
  // nothing.
  return guarded(env, [&] { return operation(getnativeid<Sprite>(env, self)); });
}

// The same for an operation that reads only the sprite's size and borders, which outlast the
// release of its pool's memory.
template <class Sprite, class Operation>
auto withshape(JNIEnv* env, jobject self, Operation operation) {
  // reads::shape is the one difference from with. An operation given to this function must keep to
  // horizontal(), vertical() and setborder(), because the pixels may already be gone when it runs.
  // One that calls view() or copies pixels belongs in with. The plain getters return size as it
  // is, while RA and Q narrow full() to a jint.
  return guarded(env, [&] { return operation(getnativeid<Sprite, reads::shape>(env, self)); });
}

// Writes four ints, both leading borders first and then both trailing ones, across before down in
// each pair. With 1 and 3 before and after on the horizontal extent, and 2 and 4 on the vertical
// one, Java receives 1, 2, 3, 4. That is the order left, top, right, bottom in which the ha entry
// points take their arguments, so the two must change together.
void storeborder(JNIEnv* env, const sprite& image, jintArray out) {
  // The extents are read before the Java array is touched.
  const extent x = image.horizontal();
  const extent y = image.vertical();
  storeints(env, "out", out, std::array{x.before, y.before, x.after, y.after});
}

}  // namespace

// The entry points that all three classes have. Two of them go by a different name in each.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names and types.
#define TEMPERA_SPRITE(java, Sprite, masked, transformedmasked)                                    \
  JNIEXPORT void JNICALL Java_##java##_p(JNIEnv* env, jobject self) {                              \
    destroynativeid<Sprite>(env, self);                                                            \
  }                                                                                                \
  JNIEXPORT jint JNICALL Java_##java##_YA(JNIEnv* env, jobject self) {                             \
    return withshape<Sprite>(env, self, [](Sprite& s) { return s.horizontal().size; });            \
  }                                                                                                \
  JNIEXPORT jint JNICALL Java_##java##_ZA(JNIEnv* env, jobject self) {                             \
    return withshape<Sprite>(env, self, [](Sprite& s) { return s.vertical().size; });              \
  }                                                                                                \
  JNIEXPORT jint JNICALL Java_##java##_RA(JNIEnv* env, jobject self) {                             \
    return withshape<Sprite>(env, self, [](Sprite& s) { return jint(s.horizontal().full()); });    \
  }                                                                                                \
  JNIEXPORT jint JNICALL Java_##java##_Q(JNIEnv* env, jobject self) {                              \
    return withshape<Sprite>(env, self, [](Sprite& s) { return jint(s.vertical().full()); });      \
  }                                                                                                \
  JNIEXPORT void JNICALL Java_##java##_ha(JNIEnv* env, jobject self, jint left, jint top,          \
                                          jint right, jint bottom) {                               \
    withshape<Sprite>(env, self, [&](Sprite& s) { s.setborder(left, top, right, bottom); });       \
  }                                                                                                \
  JNIEXPORT void JNICALL Java_##java##_ja(JNIEnv* env, jobject self, jintArray out) {              \
    withshape<Sprite>(env, self, [&](Sprite& s) { storeborder(env, s, out); });                    \
  }                                                                                                \
  JNIEXPORT void JNICALL Java_##java##_W(JNIEnv* env, jobject self, jint x, jint y, jint preblend, \
                                         jint colour, jint blend) {                                \
    with<Sprite>(env, self, [&](Sprite& s) {                                                       \
      s.view().draw(x, y, {preblend, uint32_t(colour), blend});                                    \
    });                                                                                            \
  }                                                                                                \
  JNIEXPORT void JNICALL Java_##java##_la(JNIEnv* env, jobject self, jint x, jint y, jint width,   \
                                          jint height, jint preblend, jint colour, jint blend) {   \
    with<Sprite>(env, self, [&](Sprite& s) {                                                       \
      s.view().drawtiled({x, y, width, height}, {preblend, uint32_t(colour), blend});              \
    });                                                                                            \
  }                                                                                                \
  JNIEXPORT void JNICALL Java_##java##_ya(JNIEnv* env, jobject self, jint x, jint y, jint width,   \
                                          jint height, jint preblend, jint colour, jint blend) {   \
    with<Sprite>(env, self, [&](Sprite& s) {                                                       \
      s.view().drawscaled({x, y, width, height}, {preblend, uint32_t(colour), blend});             \
    });                                                                                            \
  }                                                                                                \
  JNIEXPORT void JNICALL Java_##java##_H(JNIEnv* env, jobject self, jfloat x0, jfloat y0,          \
                                         jfloat x1, jfloat y1, jfloat x2, jfloat y2,               \
                                         jint preblend, jint colour, jint blend) {                 \
    with<Sprite>(env, self, [&](Sprite& s) {                                                       \
      s.view().transformdraw({{x0, y0}, {x1, y1}, {x2, y2}}, {preblend, uint32_t(colour), blend}); \
    });                                                                                            \
  }                                                                                                \
  JNIEXPORT void JNICALL Java_##java##_##masked(JNIEnv* env, jobject self, jint x, jint y,         \
                                                jobject mask, jint maskx, jint masky) {            \
    with<Sprite>(env, self, [&](Sprite& s) {                                                       \
      s.view().drawmasked(x, y, {getnativeid<spanmask>(env, mask), maskx, masky});                 \
    });                                                                                            \
  }                                                                                                \
  JNIEXPORT void JNICALL Java_##java##_##transformedmasked(                                        \
      JNIEnv* env, jobject self, jfloat x0, jfloat y0, jfloat x1, jfloat y1, jfloat x2, jfloat y2, \
      jobject mask, jint maskx, jint masky) {                                                      \
    with<Sprite>(env, self, [&](Sprite& s) {                                                       \
      s.view().transformdrawmasked({{x0, y0}, {x1, y1}, {x2, y2}},                                 \
                                   {getnativeid<spanmask>(env, mask), maskx, masky});              \
    });                                                                                            \
  }

// Those of the two classes whose pixels are words.
#define TEMPERA_WORDSPRITE(java, Sprite, blank, frompixels, grab)                                \
  JNIEXPORT void JNICALL Java_##java##_##blank(JNIEnv* env, jobject self, jobject context,       \
                                               jobject pool, jint width, jint height) {          \
    guarded(env, [&] {                                                                           \
      const owners made = ownersof(env, context, pool);                                          \
      create<Sprite>(env, self, made, width, height);                                            \
    });                                                                                          \
  }                                                                                              \
  JNIEXPORT void JNICALL Java_##java##_##frompixels(JNIEnv* env, jobject self, jobject context,  \
                                                    jobject pool, jintArray image, jint offset,  \
                                                    jint scanline, jint width, jint height) {    \
    guarded(env, [&] {                                                                           \
      const owners made = ownersof(env, context, pool);                                          \
      pinnedarray<const uint32_t> words(env, image);                                             \
      const arrayrows<uint32_t> rows{words.span(), offset, scanline};                            \
      create<Sprite>(env, self, made, rows, width, height);                                      \
    });                                                                                          \
  }                                                                                              \
  JNIEXPORT void JNICALL Java_##java##_##grab(JNIEnv* env, jobject self, jobject context,        \
                                              jobject pool, jint x, jint y, jint width,          \
                                              jint height) {                                     \
    guarded(env, [&] {                                                                           \
      const owners made = ownersof(env, context, pool);                                          \
      create<Sprite>(env, self, made, rectangle{x, y, width, height});                           \
    });                                                                                          \
  }                                                                                              \
  JNIEXPORT void JNICALL Java_##java##_SA(JNIEnv* env, jobject self, jint x, jint y, jint width, \
                                          jint height, jintArray image, jint offset,             \
                                          jint scanline) {                                       \
    with<Sprite>(env, self, [&](Sprite& s) {                                                     \
      criticalarray<const uint32_t> words(env, image);                                           \
      s.writepixels({x, y, width, height}, {words.span(), offset, scanline});                    \
    });                                                                                          \
  }                                                                                              \
  JNIEXPORT void JNICALL Java_##java##_XA(JNIEnv* env, jobject self, jint x, jint y, jint width, \
                                          jint height, jint targetx, jint targety) {             \
    with<Sprite>(env, self, [&](Sprite& s) {                                                     \
      s.copyfromtarget({x, y, width, height}, targetx, targety);                                 \
    });                                                                                          \
  }
// NOLINTEND(bugprone-macro-parentheses)

TEMPERA_SPRITE(q, sprite_8, XA, Z)
TEMPERA_SPRITE(ca, sprite_24, pa, LA)
TEMPERA_SPRITE(v, sprite_32, c, HA)

TEMPERA_WORDSPRITE(ca, sprite_24, n, e, ma)
TEMPERA_WORDSPRITE(v, sprite_32, V, ta, OA)

JNIEXPORT void JNICALL Java_q_DA(JNIEnv* env, jobject self, jobject context, jobject pool,
                                 jintArray palette, jbyteArray indices, jint offset, jint scanline,
                                 jint width, jint height) {
  // One guarded body covers the lookups, both arrays and the making of the sprite, so leaving it
  // early by an exception still runs the destructors of whatever holders exist by then.
  guarded(env, [&] {
    const owners made = ownersof(env, context, pool);
    // Java's signed ints are viewed as unsigned words with the same bits, so an entry of -1 is
    // read as 0xFFFFFFFF. This holder and the next are destroyed in reverse order when the body
    // ends: the indices go first, then the palette, both after the sprite has been made.
    pinnedarray<const uint32_t> colours(env, palette);
    pinnedbytearray bytes(env, indices);
    // One byte stands for one pixel here, where the images of ca and v take a word. The elements
    // are unsigned, so a Java byte of -56 is read as index 200. The offset and scanline are passed
    // on unchanged, and the fourth value gives the view the array's name, which the word images
    // leave out.
    const arrayrows<uint8_t> rows{bytes.span(), offset, scanline, "indices"};
    // The palette is passed on through optional(), the indices through a row view made from
    // span(). The width and height come last, as they do for the other sprites made from arrays.
    create<sprite_8>(env, self, made, colours.optional(), rows, width, height);
  });
}

// Exists for v alone, so it is written out and not part of a macro. It uses the full lookup and
// not reads::shape, since it asks for more than the sprite's size and borders. The position and
// mode are passed on as they come.
JNIEXPORT void JNICALL Java_v_oa(JNIEnv* env, jobject self, jint x, jint y, jint mode) {
  guarded(env, [&] { getnativeid<sprite_32>(env, self).alphafromtarget(x, y, mode); });
}
