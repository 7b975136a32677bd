/*
 * Lets Java make, use and destroy a native renderer through the Java object k. Each drawing call
 * finds the renderer by that object, then draws a line with it or fills in its triangle setup and
 * dispatches a filler.
 */
#include "renderer/renderer.h"

#include <new>

#include "k.h"
#include "renderer/fillerchoice.h"
#include "runtime/binding.h"

using namespace tempera;

JNIEXPORT void JNICALL Java_k_ya(JNIEnv* env, jobject self, jobject context, jint facecapacity,
                                 jint vertexcapacity) {
  guarded(env, [&] {
    auto& owner = getnativeid<rendercontext>(env, context);
    try {
      setnativeid<renderer>(env, self, owner, facecapacity, vertexcapacity);
    } catch (const std::bad_alloc&) {
      // Thrown from inside the guarded body, so a failed allocation leaves as OutOfMemory and not
      // as std::bad_alloc. Other exceptions pass this catch untouched.
      throw OutOfMemory({"native(SIA)"});
    }
  });
}

JNIEXPORT void JNICALL Java_k_p(JNIEnv* env, jobject self) { destroynativeid<renderer>(env, self); }

JNIEXPORT jlong JNICALL Java_k_GA(JNIEnv* env, jobject self) {
  return guarded(env, [&] { return env->GetLongField(self, nativeidfield<renderer>(env, self)); });
}

JNIEXPORT jlong JNICALL Java_k_Q(JNIEnv* env, jobject self) { return Java_k_GA(env, self); }

// The last jint is unnamed and has no effect on the line.
JNIEXPORT void JNICALL Java_k_q(JNIEnv* env, jobject self, jobject context, jint x0, jint y0,
                                jint x1, jint y1, jint colour, jint width, jint) {
  guarded(env, [&] {
    getnativeid<renderer>(env, self).thickline(getnativeid<rendercontext>(env, context),
                                               {x0, y0, x1, y1}, colour, width);
  });
}

JNIEXPORT void JNICALL Java_k_YA(JNIEnv* env, jobject self, jfloat x0, jfloat y0, jfloat x1,
                                 jfloat y1, jfloat x2, jfloat y2, jint colour0, jint colour1,
                                 jint colour2) {
  guarded(env, [&] {
    // Must stay a reference: the corners are written into the renderer's own setup, whose other
    // members keep their values.
    trianglesetup& setup = getnativeid<renderer>(env, self).setup;
    // The casts keep the bits, so a colour of -1 becomes 0xFFFFFFFF.
    setup.corners = {{{.x = x0, .y = y0, .colour = uint32_t(colour0)},
                      {.x = x1, .y = y1, .colour = uint32_t(colour1)},
                      {.x = x2, .y = y2, .colour = uint32_t(colour2)}}};
    dispatch(fillers().gouraudtriangle, setup);
  });
}
