#pragma once

#include <jni.h>

#include <utility>

#include "jni/javahost.h"
#include "renderer/shadowmask.h"
#include "runtime/binding.h"

namespace tempera {

// Runs `cast(shadowslot&)` and gives the `pa` that holds the shadow: `offered`, a new one, or null
// when there is no shadow. An offered mask that is null or destroyed is no offer.
template <class Cast>
jobject castshadow(JNIEnv* env, jobject offered, Cast cast) {
  shadowslot slot(offered == nullptr ? nullptr : findnativeid<shadowmask>(env, offered));
  cast(slot);
  if (!slot.made()) return slot.reused() ? offered : nullptr;
  jobject peer = javahost::of(slot.made()->context()).newjavapeer(env);
  setnativeid<shadowmask>(env, peer, std::move(*slot.made()));
  return peer;
}

}  // namespace tempera
