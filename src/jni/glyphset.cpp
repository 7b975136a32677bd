/*
 * Creates, draws and destroys two kinds of font for Java: the methods of `ra` work on a maskfont,
 * those of `ga` on a palettefont. Both kinds come from create(), which reads the same five arrays
 * for either and passes a palette on for the second. Drawing finds the font through its Java
 * object, and a draw with a mask goes through drawmasked(). A maskfont glyph takes its colour as
 * given, a palettefont glyph only when a flag asks for it.
 */
#include "rendercontext/glyphset.h"

#include <optional>
#include <vector>

#include "ga.h"
#include "ra.h"
#include "rendercontext/memorypool.h"
#include "rendercontext/rendercontext.h"
#include "rendercontext/spanmask.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"
#include "runtime/reference.h"
#include "util/bytes.h"

using namespace tempera;

namespace {

// Java's arrays as they arrived, not yet checked or read. Four have the same type, so their order
// in a braced list is all that tells them apart.
struct glypharrays {
  jobjectArray images;
  jintArray widths;
  jintArray heights;
  jintArray xoffsets;
  jintArray yoffsets;
};

// A null element is an empty image.
std::vector<std::vector<uint8_t>> readimages(JNIEnv* env, jobjectArray array) {
  if (array == nullptr) throw NullPointerException();
  std::vector<std::vector<uint8_t>> images(env->GetArrayLength(array));
  for (jsize i = 0; i < std::ssize(images); ++i) {
    // Released at the end of each pass, so that a font of many glyphs does not pile up local
    // references.
    const localreference<jbyteArray> element(env, env->GetObjectArrayElement(array, i));
    // The bytes are copied out because JNI allows no other call while a critical array is held,
    // and the next pass makes one.
    criticalarray<const uint8_t> image(env, element.get());
    if (const auto bytes = image.optional()) assignelements(images[i], *bytes);
  }
  return images;
}

// Looks up the context and the pool, then builds the font in one statement. The pinned arrays are
// temporaries of that statement, so their spans hold while the font is constructed and no longer.
// Braces evaluate from left to right: the images are copied, and their critical arrays released,
// before the four int arrays are pinned.
template <class Font, class... Palette>
void create(JNIEnv* env, jobject self, jobject context, jobject pool, const glypharrays& arrays,
            const Palette&... palette) {
  rendercontext& owner = getnativeid<rendercontext>(env, context);
  memorypool& memory = getnativeid<memorypool>(env, pool);
  setnativeid<Font>(
      env, self, owner, memory,
      glyphsource{readimages(env, arrays.images), pinnedintarray(env, arrays.widths).optional(),
                  pinnedintarray(env, arrays.heights).optional(),
                  pinnedintarray(env, arrays.xoffsets).optional(),
                  pinnedintarray(env, arrays.yoffsets).optional()},
      palette...);
}

// A mask that is not created limits nothing.
template <class Font>
void drawmasked(JNIEnv* env, jobject self, const placedglyph& glyph, jobject mask, jint x, jint y) {
  const Font& font = getnativeid<Font>(env, self);
  // A lookup that may come back null, unlike the font's, since drawing without a mask is allowed.
  const spanmask* found = findnativeid<spanmask>(env, mask);
  if (found == nullptr) return font.draw(glyph);
  font.drawmasked(glyph, {*found, x, y});
}

// Any number can be a colour, 0 included, so "no colour" needs an empty optional. With JNI_TRUE,
// -1 becomes 0xFFFFFFFF; with JNI_FALSE the colour is dropped, whatever it is.
std::optional<uint32_t> colourif(jboolean onecolour, jint colour) {
  return onecolour == JNI_TRUE ? std::optional<uint32_t>(colour) : std::nullopt;
}

}  // namespace

JNIEXPORT void JNICALL Java_ra_va(JNIEnv* env, jobject self, jobject context, jobject pool,
                                  jobjectArray glyphs, jintArray widths, jintArray heights,
                                  jintArray xoffsets, jintArray yoffsets) {
  guarded(env, [&] {
    create<maskfont>(env, self, context, pool, {glyphs, widths, heights, xoffsets, yoffsets});
  });
}

JNIEXPORT void JNICALL Java_ra_p(JNIEnv* env, jobject self) {
  destroynativeid<maskfont>(env, self);
}

JNIEXPORT void JNICALL Java_ra_B(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour,
                                 jint) {
  guarded(env, [&] { getnativeid<maskfont>(env, self).draw({glyph, x, y, colour}); });
}

JNIEXPORT void JNICALL Java_ra_OA(JNIEnv* env, jobject self, jint glyph, jint x, jint y,
                                  jint colour, jint, jobject mask, jint maskx, jint masky) {
  guarded(env, [&] { drawmasked<maskfont>(env, self, {glyph, x, y, colour}, mask, maskx, masky); });
}

JNIEXPORT void JNICALL Java_ra_QA(JNIEnv* env, jobject self, jint glyph, jint x, jint y,
                                  jint colour, jint) {
  guarded(env, [&] { getnativeid<maskfont>(env, self).drawrotated({glyph, x, y, colour}); });
}

JNIEXPORT void JNICALL Java_ga_X(JNIEnv* env, jobject self, jobject context, jobject pool,
                                 jobjectArray glyphs, jintArray palette, jintArray widths,
                                 jintArray heights, jintArray xoffsets, jintArray yoffsets) {
  guarded(env, [&] {
    // Java passes the palette second, but it goes last here, after the arrays that both fonts
    // share. Its pin is a temporary of this statement and lasts until create() returns.
    create<palettefont>(env, self, context, pool, {glyphs, widths, heights, xoffsets, yoffsets},
                        pinnedarray<const uint32_t>(env, palette).optional());
  });
}

JNIEXPORT void JNICALL Java_ga_p(JNIEnv* env, jobject self) {
  destroynativeid<palettefont>(env, self);
}

JNIEXPORT void JNICALL Java_ga_B(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour,
                                 jboolean onecolour) {
  guarded(env, [&] {
    getnativeid<palettefont>(env, self).draw({glyph, x, y, colourif(onecolour, colour)});
  });
}

JNIEXPORT void JNICALL Java_ga_v(JNIEnv* env, jobject self, jint glyph, jint x, jint y, jint colour,
                                 jboolean onecolour, jobject mask, jint maskx, jint masky) {
  guarded(env, [&] {
    drawmasked<palettefont>(env, self, {glyph, x, y, colourif(onecolour, colour)}, mask, maskx,
                            masky);
  });
}

JNIEXPORT void JNICALL Java_ga_QA(JNIEnv* env, jobject self, jint glyph, jint x, jint y,
                                  jint colour, jboolean onecolour) {
  guarded(env, [&] {
    getnativeid<palettefont>(env, self).drawrotated({glyph, x, y, colourif(onecolour, colour)});
  });
}
