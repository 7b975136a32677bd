/*
 * Creates and destroys the render context behind a Java object and sets the state that drawing
 * works with: target, clip, camera, projection, light, fog and textures. The setters leave their
 * values on the context, where later calls find them, so their order relative to drawing matters.
 * The getters read the same fields back, turning floats into integers where Java wants those. The
 * counts of triangles, drawn models and allocated bytes are not part of a context but shared by
 * all of them.
 */
#include "rendercontext/rendercontext.h"

#include <array>
#include <memory>
#include <utility>

#include "canvas/canvas.h"
#include "jni/javahost.h"
#include "platform/fault.h"
#include "rendercontext/drawbuffer.h"
#include "rendercontext/memorypool.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"
#include "sprite/sprite.h"
#include "w.h"

using namespace tempera;

namespace {

// Stands in for a point that cannot be projected.
constexpr intvector offscreen{-1, -1, -1};

rendercontext& contextof(JNIEnv* env, jobject object) {
  return getnativeid<rendercontext>(env, object);
}

// Shared by the two storing calls, so that both narrow the values alike. Tint, brighten and kind
// become unsigned bytes, but the speeds are signed: a uspeed of 255 turns into -1. Any nonzero
// jboolean counts as true. The values are matched by position, so their order must follow the
// members of textureinfo.
textureinfo describe(jint tint, jint brighten, jboolean opaque, jboolean texelalpha,
                     jboolean hidden, jint uspeed, jint vspeed, jint kind, jint averagecolour,
                     jint combine, jboolean repeatu, jboolean repeatv) {
  return {uint8_t(tint), uint8_t(brighten), opaque != 0,    texelalpha != 0,
          hidden != 0,   int8_t(uspeed),    int8_t(vspeed), uint8_t(kind),
          averagecolour, combine,           repeatu != 0,   repeatv != 0};
}

}  // namespace

// Life and counters.

JNIEXPORT void JNICALL Java_w_W(JNIEnv* env, jobject self, jobject lockobject, jint, jint) {
  guarded(env, [&] {
    // The translator is installed before the context is made and bound.
    installtranslator();
    // The context takes ownership of the host. Of the lock object, only whether there is one is
    // passed on.
    setnativeid<rendercontext>(env, self, std::make_unique<javahost>(env, self),
                               lockobject != nullptr);
  });
}

JNIEXPORT void JNICALL Java_w_p(JNIEnv* env, jobject self) {
  destroynativeid<rendercontext>(env, self);
}

// Only sets a flag. The context stays bound to its object until w.p destroys it.
JNIEXPORT void JNICALL Java_w_ua(JNIEnv* env, jobject self) {
  guarded(env, [&] { contextof(env, self).closed = true; });
}

// The group draws of the renderer ask the context for its attached pool, even for a group of one,
// so this has to be called before them.
JNIEXPORT void JNICALL Java_w_QA(JNIEnv* env, jobject self, jobject pool) {
  guarded(env, [&] { contextof(env, self).attachpool(getnativeid<memorypool>(env, pool)); });
}

JNIEXPORT void JNICALL Java_w_PA(JNIEnv* env, jobject self, jint, jint, jint, jint, jint) {
  // The numbers are ignored, and the lookup of the context is all that happens.
  guarded(env, [&] { contextof(env, self); });
}

// Reads the counter and sets it to zero in one step, so the answer covers what was drawn since the
// last call, whichever context drew it.
JNIEXPORT jint JNICALL Java_w_OA(JNIEnv*, jobject) { return jint(std::exchange(trianglecount, 0)); }

JNIEXPORT jint JNICALL Java_w_Y(JNIEnv*, jobject) { return jint(std::exchange(modeldrawcount, 0)); }

// Unlike the two counters above, this one is not reset by reading it.
JNIEXPORT jint JNICALL Java_w_pa(JNIEnv*, jobject) { return jint(allocatedbytes); }

// Target and clip.

JNIEXPORT void JNICALL Java_w_e(JNIEnv* env, jobject self, jobject buffer) {
  guarded(env, [&] {
    rendercontext& context = contextof(env, self);
    // A null buffer and one without a native canvas are treated alike: the context is left with no
    // target.
    canvas* found = buffer == nullptr ? nullptr : findnativeid<canvas>(env, buffer);
    context.settarget(found == nullptr ? nullptr : &found->target());
  });
}

// Here the sprite must exist, unlike the buffer of w.e. The context is given the address of the
// sprite's own pixels, not a copy, so drawing goes into the sprite itself.
JNIEXPORT void JNICALL Java_w_ea(JNIEnv* env, jobject self, jobject image) {
  guarded(env,
          [&] { contextof(env, self).settarget(&getnativeid<sprite_24>(env, image).pixels()); });
}

JNIEXPORT void JNICALL Java_w_N(JNIEnv* env, jobject self, jobject image) {
  guarded(env,
          [&] { contextof(env, self).settarget(&getnativeid<sprite_32>(env, image).pixels()); });
}

JNIEXPORT void JNICALL Java_w_va(JNIEnv* env, jobject self) {
  guarded(env, [&] { contextof(env, self).resetclip(); });
}

JNIEXPORT void JNICALL Java_w_ba(JNIEnv* env, jobject self, jint left, jint top, jint right,
                                 jint bottom) {
  guarded(env, [&] { contextof(env, self).setclip({left, top, right, bottom}); });
}

JNIEXPORT void JNICALL Java_w_HA(JNIEnv* env, jobject self, jint left, jint top, jint right,
                                 jint bottom) {
  guarded(env, [&] { contextof(env, self).intersectclip({left, top, right, bottom}); });
}

JNIEXPORT void JNICALL Java_w_MA(JNIEnv* env, jobject self, jintArray out) {
  guarded(env, [&] {
    const cliprect& clip = contextof(env, self).clip();
    // The output receives four numbers in the order left, top, right, bottom.
    storeints(env, "out", out, std::array{clip.left, clip.top, clip.right, clip.bottom});
  });
}

// Camera and projection.

JNIEXPORT void JNICALL Java_w_SA(JNIEnv* env, jobject self, jobject camera) {
  guarded(env, [&] { contextof(env, self).setcamera(getnativeid<matrixobject>(env, camera)); });
}

// The distances are kept as floats, which hold integers exactly up to 16777216; 16777217 would be
// read back as 16777216.
JNIEXPORT void JNICALL Java_w_d(JNIEnv* env, jobject self, jint near, jint far) {
  guarded(env, [&] {
    rendercontext& context = contextof(env, self);
    context.near = float(near);
    context.far = float(far);
  });
}

JNIEXPORT jint JNICALL Java_w_AA(JNIEnv* env, jobject self) {
  return guarded(env, [&] { return trunctoint(contextof(env, self).near); });
}

JNIEXPORT jint JNICALL Java_w_r(JNIEnv* env, jobject self) {
  return guarded(env, [&] { return trunctoint(contextof(env, self).far); });
}

// The first float is ignored and only the second is stored.
JNIEXPORT void JNICALL Java_w_da(JNIEnv* env, jobject self, jfloat, jfloat value) {
  guarded(env, [&] { contextof(env, self).depthparamb = value; });
}

JNIEXPORT jfloat JNICALL Java_w_aa(JNIEnv* env, jobject self) {
  return guarded(env, [&] { return contextof(env, self).depthparamb; });
}

// Reads the same field as w.aa, so the two give the same answer.
JNIEXPORT jfloat JNICALL Java_w_T(JNIEnv* env, jobject self) {
  return guarded(env, [&] { return contextof(env, self).depthparamb; });
}

JNIEXPORT void JNICALL Java_w_GA(JNIEnv* env, jobject self, jint centrex, jint centrey, jint scalex,
                                 jint scaley) {
  guarded(env, [&] {
    rendercontext& context = contextof(env, self);
    context.centrex = float(centrex);
    context.centrey = float(centrey);
    context.scalex = float(scalex);
    context.scaley = float(scaley);
  });
}

// Gives back what w.GA set, in the same order: after 256, 167, 512, 512 the array holds just these
// four numbers. Fractions would be cut off.
JNIEXPORT jintArray JNICALL Java_w_fa(JNIEnv* env, jobject self) {
  return guarded(env, [&] {
    const rendercontext& context = contextof(env, self);
    const std::array values{trunctoint(context.centrex), trunctoint(context.centrey),
                            trunctoint(context.scalex), trunctoint(context.scaley)};
    jintArray result = succeeded(env->NewIntArray(jsize(values.size())));
    storeints(env, "result", result, values);
    return result;
  });
}

JNIEXPORT jboolean JNICALL Java_w_F(JNIEnv* env, jobject self, jint x, jint y, jint z) {
  return guarded(
      env, [&] { return jboolean(contextof(env, self).project(tovector(x, y, z)).has_value()); });
}

JNIEXPORT void JNICALL Java_w_v(JNIEnv* env, jobject self, jint x, jint y, jint z, jintArray out) {
  guarded(env, [&] {
    const intvector point = contextof(env, self).project(tovector(x, y, z)).value_or(offscreen);
    // The third component is dropped, so two numbers are written: -1 and -1 for a point that
    // cannot be projected.
    storeints(env, "out", out, std::span(point).first(2));
  });
}

JNIEXPORT void JNICALL Java_w_H(JNIEnv* env, jobject self, jint x, jint y, jint z, jint divisor,
                                jintArray out) {
  guarded(env, [&] {
    // Projects with the divisor of the caller in place of the default that w.v relies on, and all
    // three components are written. For a point without a result these are -1, -1, -1.
    const auto point = contextof(env, self).project(tovector(x, y, z), float(divisor));
    storeints(env, "out", out, point.value_or(offscreen));
  });
}

JNIEXPORT jboolean JNICALL Java_w_VA(JNIEnv* env, jobject self, jint x1, jint y1, jint z1, jint x2,
                                     jint y2, jint z2) {
  return guarded(env, [&] {
    return jboolean(
        contextof(env, self).segmentvisible(tovector(x1, y1, z1), tovector(x2, y2, z2)));
  });
}

// Light and fog.

JNIEXPORT void JNICALL Java_w_JA(JNIEnv* env, jobject self, jfloat ambient) {
  // This is the light of the context, apart from the ambient value that each model has of its own.
  guarded(env, [&] { contextof(env, self).lightambient = ambient; });
}

JNIEXPORT void JNICALL Java_w_B(JNIEnv* env, jobject self, jint colour, jfloat front, jfloat back,
                                jfloat dx, jfloat dy, jfloat dz) {
  guarded(env, [&] { contextof(env, self).setlight(colour, front, back, {dx, dy, dz}); });
}

JNIEXPORT void JNICALL Java_w_WA(JNIEnv* env, jobject self, jint count, jintArray lights,
                                 jfloatArray intensities) {
  guarded(env, [&] {
    rendercontext& context = contextof(env, self);
    criticalarray<const int32_t> values(env, lights);
    criticalarray<const float> factors(env, intensities);
    // Either array may be null and is then passed on as absent. Both close on return, so setlights
    // has to take what it needs during the call.
    context.setlights(count, values.optional(), factors.optional());
  });
}

JNIEXPORT void JNICALL Java_w_ya(JNIEnv* env, jobject self, jint size) {
  guarded(env, [&] { contextof(env, self).setshadowcellsize(size); });
}

JNIEXPORT void JNICALL Java_w_Q(JNIEnv* env, jobject self, jint colour, jint flag, jint) {
  // Only the sign of the flag counts: 0 and 1 both give true, and -1 gives false.
  guarded(env, [&] { contextof(env, self).setdepthfog(colour, flag >= 0); });
}

JNIEXPORT void JNICALL Java_w_s(JNIEnv* env, jobject self, jint level, jint colour, jint, jint) {
  guarded(env, [&] { contextof(env, self).enterheightfog(level, colour); });
}

// Overwrites level and colour without calling enterheightfog, so it neither enters nor leaves the
// fog; w.s and w.n do that.
JNIEXPORT void JNICALL Java_w_a(JNIEnv* env, jobject self, jint level, jint colour, jint, jint) {
  guarded(env, [&] {
    rendercontext& context = contextof(env, self);
    context.heightfoglevel = level;
    context.fogcolour = colour;
  });
}

JNIEXPORT void JNICALL Java_w_n(JNIEnv* env, jobject self) {
  guarded(env, [&] { contextof(env, self).leaveheightfog(); });
}

// Textures.

JNIEXPORT void JNICALL Java_w_l(JNIEnv* env, jobject self, jint id, jint tint, jint brighten,
                                jboolean opaque, jboolean texelalpha, jboolean hidden, jint uspeed,
                                jint vspeed, jint kind, jint averagecolour, jint combine,
                                jboolean repeatu, jboolean repeatv) {
  guarded(env, [&] {
    // A context may have no texture cache, and then the call does nothing and reports nothing.
    if (texturecache* cache = contextof(env, self).textures()) {
      // The id is cut to 16 bits, so 65537 would be stored as texture 1.
      cache->storeinfo(uint16_t(id),
                       describe(tint, brighten, opaque, texelalpha, hidden, uspeed, vspeed, kind,
                                averagecolour, combine, repeatu, repeatv));
    }
  });
}

JNIEXPORT void JNICALL Java_w_J(JNIEnv* env, jobject self, jint id, jint tint, jint brighten,
                                jboolean opaque, jboolean texelalpha, jboolean hidden, jint uspeed,
                                jint vspeed, jint kind, jint averagecolour, jint combine,
                                jboolean repeatu, jboolean repeatv, jintArray image) {
  guarded(env, [&] {
    if (texturecache* cache = contextof(env, self).textures()) {
      // The image is opened only if there is a cache, and stays open until store returns. Without
      // a cache, even a null image goes unnoticed.
      cache->store(uint16_t(id),
                   describe(tint, brighten, opaque, texelalpha, hidden, uspeed, vspeed, kind,
                            averagecolour, combine, repeatu, repeatv),
                   criticalarray<const uint32_t>(env, image).span());
    }
  });
}

JNIEXPORT void JNICALL Java_w_u(JNIEnv* env, jobject self, jint time) {
  guarded(env, [&] {
    // The time is passed on as it is, and without a cache there is nothing to animate.
    if (texturecache* cache = contextof(env, self).textures()) cache->animate(time);
  });
}
