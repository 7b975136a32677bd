#include "rendercontext/memorypool.h"

#include "g.h"
#include "runtime/binding.h"

using namespace tempera;

JNIEXPORT void JNICALL Java_g_TA(JNIEnv* env, jobject self, jobject context, jint capacity) {
  guarded(env, [&] {
    setnativeid<memorypool>(env, self, getnativeid<rendercontext>(env, context), capacity);
  });
}

JNIEXPORT void JNICALL Java_g_p(JNIEnv* env, jobject self) {
  destroynativeid<memorypool>(env, self);
}

// Whatever refers to a pool notices its end, so nothing needs to be left behind.
JNIEXPORT void JNICALL Java_g_IA(JNIEnv* env, jobject self) {
  destroynativeid<memorypool>(env, self);
}

JNIEXPORT void JNICALL Java_g_T(JNIEnv*, jobject) {}
