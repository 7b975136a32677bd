/*
 * Connects the native methods of the Java class `b` to a canvas. `FA` ties a new canvas to the
 * Java object, and the calls after it find the canvas through that object. `p` ends the tie, so it
 * comes last.
 */
#include "canvas/canvas.h"

#include "b.h"
#include "rendercontext/rendercontext.h"
#include "runtime/binding.h"

using namespace tempera;

JNIEXPORT void JNICALL Java_b_FA(JNIEnv* env, jobject self, jobject context, jobject component,
                                 jint width, jint height) {
  guarded(env, [&] {
    // The first `env` and `self` are for the binding, and the arguments from the second `env` on
    // are for the canvas.
    setnativeid<canvas>(env, self, env, getnativeid<rendercontext>(env, context), component, width,
                        height);
  });
}

JNIEXPORT void JNICALL Java_b_U(JNIEnv* env, jobject self, jobject component, jint width,
                                jint height) {
  guarded(env, [&] { getnativeid<canvas>(env, self).rebind(env, component, width, height); });
}

JNIEXPORT void JNICALL Java_b_ya(JNIEnv* env, jobject self) {
  guarded(env, [&] { getnativeid<canvas>(env, self).flip(env); });
}

JNIEXPORT void JNICALL Java_b_TA(JNIEnv* env, jobject self, jint x, jint y, jint width,
                                 jint height) {
  guarded(env, [&] { getnativeid<canvas>(env, self).flippartial(env, {x, y, width, height}); });
}

JNIEXPORT void JNICALL Java_b_p(JNIEnv* env, jobject self) { destroynativeid<canvas>(env, self); }
