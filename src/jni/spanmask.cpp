/*
 * Makes and destroys the native spanmask behind a va.
 */
#include "rendercontext/spanmask.h"

#include "rendercontext/memorypool.h"
#include "rendercontext/rendercontext.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"
#include "va.h"

using namespace tempera;

JNIEXPORT void JNICALL Java_va_BA(JNIEnv* env, jobject self, jobject context, jobject pool, jint,
                                  jint, jintArray rowstarts, jintArray rowlengths) {
  guarded(env, [&] {
    // The result is dropped; the lookup still runs before anything is made.
    getnativeid<rendercontext>(env, context);
    memorypool& memory = getnativeid<memorypool>(env, pool);
    // Both array holders are temporaries that last until this statement ends, so they cover the
    // whole setnativeid call.
    setnativeid<spanmask>(env, self, memory, pinnedintarray(env, rowstarts).optional(),
                          pinnedintarray(env, rowlengths).optional());
  });
}

JNIEXPORT void JNICALL Java_va_p(JNIEnv* env, jobject self) {
  destroynativeid<spanmask>(env, self);
}
