// The entry points of the renderer that take a model without drawing it.

#include "k.h"
#include "model/lighting.h"
#include "model/queries.h"
#include "renderer/renderer.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"

using namespace tempera;

namespace {

// For k.s, to which an object that is not created is as good as null.
template <class T>
T& requirebound(JNIEnv* env, jobject object) {
  // findnativeid is used because it reports a missing object as null, which leaves the choice of
  // the exception to this function.
  T* found = findnativeid<T>(env, object);
  if (found == nullptr) throw NullPointerException();
  return *found;
}

}  // namespace

JNIEXPORT jboolean JNICALL Java_k_ia(JNIEnv* env, jobject self, jobject object, jint x, jint y,
                                     jobject placement, jboolean quick) {
  return guarded(env, [&] {
    auto& scratch = getnativeid<renderer>(env, self);
    auto& mesh = getnativeid<model>(env, object);
    return hittest(mesh, getnativeid<matrixobject>(env, placement), scratch, x, y,
                   quick == JNI_TRUE);
  });
}

JNIEXPORT void JNICALL Java_k_U(JNIEnv* env, jobject self, jobject object, jintArray picks,
                                jobject placement) {
  guarded(env, [&] {
    // The projection does not use the renderer. The lookup is made so that a self without one is
    // answered as in the other methods.
    getnativeid<renderer>(env, self);
    const auto& mesh = getnativeid<model>(env, object);
    const matrix& transform = getnativeid<matrixobject>(env, placement);
    criticalarray<int32_t> out(env, picks);
    // The span is asked for only if the model has something to pick, so for other models the array
    // may be null.
    if (picklength(mesh) > 0) projectpicktriangles(mesh, transform, out.span());
  });
}

JNIEXPORT void JNICALL Java_k_s(JNIEnv* env, jobject self, jobject first, jobject second, jint x,
                                jint y, jint z, jint) {
  guarded(env, [&] {
    // The renderer is again just checked. It comes first, then the first model and then the
    // second, so sharelight starts only when all three are found and neither model is changed by a
    // refused call.
    requirebound<renderer>(env, self);
    auto& a = requirebound<model>(env, first);
    sharelight(a, requirebound<model>(env, second), tovector(x, y, z));
  });
}
