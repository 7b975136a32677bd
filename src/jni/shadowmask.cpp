/*
 * Destroys the native shadowmask behind a pa on Java's request.
 */
#include "renderer/shadowmask.h"

#include "pa.h"
#include "runtime/binding.h"

using namespace tempera;

JNIEXPORT void JNICALL Java_pa_p(JNIEnv* env, jobject self) {
  destroynativeid<shadowmask>(env, self);
}
