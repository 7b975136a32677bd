/*
 * Draws rectangles, lines, circles and masks through a render context, and copies blocks of pixels
 * between its target and Java arrays. The drawing calls look up the context, pack coordinates and
 * colour into small structs and pass them on. The two copying calls first have requireregion turn
 * the rectangle into a region of the target and then work on that region.
 */
#include "rendercontext/primitives.h"

#include "rendercontext/rendercontext.h"
#include "rendercontext/spanmask.h"
#include "rendercontext/transfer.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"
#include "w.h"

using namespace tempera;

// Fills from the origin with the largest size there is, so the size of the target need not be
// known; what lies outside has to be cut off further down. Starting at 0 matters: 0 + INT32_MAX
// still fits in 32 bits, while a start of 1 would overflow.
JNIEXPORT void JNICALL Java_w_t(JNIEnv* env, jobject self, jint colour) {
  Java_w_P(env, self, 0, 0, INT32_MAX, INT32_MAX, colour, BM_REPLACE);
}

// The colour keeps its bits but becomes unsigned: a Java value of -16777216 is passed on as
// 0xFF000000.
JNIEXPORT void JNICALL Java_w_P(JNIEnv* env, jobject self, jint x, jint y, jint width, jint height,
                                jint colour, jint mode) {
  guarded(env, [&] {
    fillrect(getnativeid<rendercontext>(env, self), {x, y, width, height},
             {uint32_t(colour), mode});
  });
}

JNIEXPORT void JNICALL Java_w_ma(JNIEnv* env, jobject self, jint x, jint y, jint length,
                                 jint colour, jint mode) {
  guarded(env, [&] {
    hline(getnativeid<rendercontext>(env, self), x, y, length, {uint32_t(colour), mode});
  });
}

JNIEXPORT void JNICALL Java_w_IA(JNIEnv* env, jobject self, jint x, jint y, jint length,
                                 jint colour, jint mode) {
  guarded(env, [&] {
    vline(getnativeid<rendercontext>(env, self), x, y, length, {uint32_t(colour), mode});
  });
}

JNIEXPORT void JNICALL Java_w_A(JNIEnv* env, jobject self, jint x1, jint y1, jint x2, jint y2,
                                jint colour, jint mode) {
  guarded(env, [&] {
    line(getnativeid<rendercontext>(env, self), {x1, y1, x2, y2}, {uint32_t(colour), mode});
  });
}

JNIEXPORT void JNICALL Java_w_NA(JNIEnv* env, jobject self, jint x1, jint y1, jint x2, jint y2,
                                 jint colour, jint mode, jobject mask, jint maskx, jint masky) {
  guarded(env, [&] {
    const rendercontext& context = getnativeid<rendercontext>(env, self);
    // The mask is looked up while the arguments are made, so a failure there comes before anything
    // is drawn.
    linemasked(context, {x1, y1, x2, y2}, {uint32_t(colour), mode},
               {getnativeid<spanmask>(env, mask), maskx, masky});
  });
}

JNIEXPORT void JNICALL Java_w_ZA(JNIEnv* env, jobject self, jint x, jint y, jint radius,
                                 jint colour, jint mode) {
  guarded(env, [&] {
    fillcircle(getnativeid<rendercontext>(env, self), x, y, radius, {uint32_t(colour), mode});
  });
}

JNIEXPORT void JNICALL Java_w_ra(JNIEnv* env, jobject self, jint colour, jobject mask, jint x,
                                 jint y) {
  guarded(env, [&] {
    const rendercontext& context = getnativeid<rendercontext>(env, self);
    // Unlike the other fills, this one takes no mode.
    fillspanmask(context, colour, {getnativeid<spanmask>(env, mask), x, y});
  });
}

JNIEXPORT void JNICALL Java_w_K(JNIEnv* env, jobject self, jint x, jint y, jint width, jint height,
                                jint colourzero, jint colournonzero, jbyteArray mask,
                                jint maskwidth, jint mode) {
  guarded(env, [&] {
    const rendercontext& context = getnativeid<rendercontext>(env, self);
    criticalarray<const uint8_t> bytes(env, mask);
    // Zero bytes and nonzero bytes each have their own colour. The width of the mask is given
    // apart from the size of the rectangle, so the two may differ.
    drawmaskscaled(context, {x, y, width, height},
                   {bytes.span(), maskwidth, uint32_t(colourzero), uint32_t(colournonzero)}, mode);
  });
}

JNIEXPORT jintArray JNICALL Java_w_sa(JNIEnv* env, jobject self, jint x, jint y, jint width,
                                      jint height) {
  return guarded(env, [&] {
    // Region and sizes are checked before the allocation, so a refused request creates no array.
    const drawregion source =
        requireregion(getnativeid<rendercontext>(env, self), {x, y, width, height});
    requiresize("width", width);
    requiresize("height", height);
    jintArray result = succeeded(env->NewIntArray(width * height));
    criticalarray<uint32_t> pixels(env, result);
    // Rows are packed without gaps in the result, while the source steps by its own pitch. For a
    // region 3 wide and 2 high, the first row fills elements 0 to 2 and the second 3 to 5.
    copypixels({pixels.span().data(), source.width, source.height, source.width},
               {source.start, source.pitch});
    return result;
  });
}

JNIEXPORT void JNICALL Java_w_f(JNIEnv* env, jobject self, jint x, jint y, jint width, jint height,
                                jintArray image, jint offset, jint scanline) {
  guarded(env, [&] {
    const drawregion target =
        requireregion(getnativeid<rendercontext>(env, self), {x, y, width, height});
    // The image is opened after the region is accepted, and the temporary holds it until
    // writepixels returns.
    writepixels(target, {criticalarray<const uint32_t>(env, image).span(), offset, scanline});
  });
}
