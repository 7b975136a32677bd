#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "runtime/exception.h"
#include "runtime/guard.h"

// Ties native objects to the `nativeid` field of Java objects, one native type per Java class.
// A native type may declare:
//   void requirelive() const;   run at every lookup; raises when what it was made with is gone
//   void requireowners() const;   run instead by a lookup for a call that reads none of the
//       object's pooled arrays, which a pool's release leaves empty
//   static constexpr bool reentrant = true;   callbacks may use it in the middle of any call, and
//       destroying it there waits for the outermost call. Any other object is refused to a
//       callback while the interrupted call uses it.
// So whatever a call has looked up, and the context and pool of it, outlasts the call.
namespace tempera {

template <class T>
struct binding final : bindingbase {
  template <class... Arguments>
  explicit binding(Arguments&&... arguments) : object(std::forward<Arguments>(arguments)...) {}

  T object;
};

template <class T>
concept reentrantobject = T::reentrant;

template <class T>
jfieldID nativeidfield(JNIEnv* env, jobject object) {
  static jfieldID nativeidcache = nullptr;
  if (object == nullptr) throw NullPointerException();
  if (nativeidcache == nullptr) {
    jclass type = env->GetObjectClass(object);
    nativeidcache = succeeded(env->GetFieldID(type, "nativeid", "J"));
    env->DeleteLocalRef(type);
  }
  return nativeidcache;
}

template <class T>
binding<T>* findbinding(JNIEnv* env, jobject object) {
  const jlong nativeid = env->GetLongField(object, nativeidfield<T>(env, object));
  auto* bound = reinterpret_cast<binding<T>*>(intptr_t(nativeid));
  if (bound != nullptr && !reentrantobject<T>) javacall::running()->use(*bound);
  return bound;
}

// What the call that looks an object up reads of it.
enum class reads { everything, shape };

// The native object of a Java object; null when its `nativeid` is 0.
template <class T, reads what = reads::everything>
T* findnativeid(JNIEnv* env, jobject object) {
  binding<T>* bound = findbinding<T>(env, object);
  if (bound == nullptr) return nullptr;
  if constexpr (what == reads::shape && requires { bound->object.requireowners(); }) {
    bound->object.requireowners();
  } else if constexpr (requires { bound->object.requirelive(); }) {
    bound->object.requirelive();
  }
  return &bound->object;
}

// The native object of a Java object that must have one. `T::noun` names it in the refusal.
template <class T, reads what = reads::everything>
T& getnativeid(JNIEnv* env, jobject object) {
  T* found = findnativeid<T, what>(env, object);
  if (found == nullptr) {
    throw IllegalStateException(formatted("the %s is not created, or destroyed", T::noun));
  }
  return *found;
}

// The same for an argument that may be null.
template <class T>
T* optionalnativeid(JNIEnv* env, jobject object) {
  return object == nullptr ? nullptr : &getnativeid<T>(env, object);
}

// Constructs a native object and binds it. An object bound earlier is the caller's to destroy.
template <class T, class... Arguments>
void setnativeid(JNIEnv* env, jobject object, Arguments&&... arguments) {
  jfieldID field = nativeidfield<T>(env, object);
  auto* bound = new binding<T>(std::forward<Arguments>(arguments)...);
  env->SetLongField(object, field, reinterpret_cast<intptr_t>(bound));
}

// The whole of a method `p`: destroys the native object, if there is one.
template <class T>
void destroynativeid(JNIEnv* env, jobject object) {
  guarded(env, [&] {
    std::unique_ptr<bindingbase> bound(findbinding<T>(env, object));
    env->SetLongField(object, nativeidfield<T>(env, object), 0);
    if (bound && reentrantobject<T>) javacall::destroyafterwards(std::move(bound));
  });
}

}  // namespace tempera
