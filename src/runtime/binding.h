#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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

// What a `nativeid` holds: a slot of this table and the generation of the object in it, never an
// address. Java can write the field, so an id copied from another object, one that outlived its
// object, or one of another class is refused here rather than followed.
class bindingtable {
 public:
  // Identifies the class of what a slot holds.
  using kind = const void*;

  template <class T>
  static kind kindof() {
    static constexpr char tag = 0;
    return &tag;
  }

  static jlong add(bindingbase* object, kind of);

  // Null for 0; raises for an id that names no live object of that kind.
  static bindingbase* find(jlong id, kind of, const char* noun) {
    if (id == 0) return nullptr;
    const auto index = uint32_t(uint64_t(id));
    if (index < slots_.size()) {
      const slot& found = slots_[index];
      if (found.generation == uint32_t(uint64_t(id) >> 32) && found.of == of) return found.object;
    }
    refuse(noun);
  }

  // Frees the slot, so that its id is refused from then on. The object is the caller's.
  static void remove(jlong id);

 private:
  struct slot {
    bindingbase* object = nullptr;
    kind of = nullptr;
    uint32_t generation = 0;  // odd while in use, so that no id is 0
    uint32_t nextfree = 0;
  };

  [[noreturn]] static void refuse(const char* noun);

  // Room for the objects of a usual client is taken when the library loads, so that the table's
  // first block is not counted against the first call that creates an object.
  static std::vector<slot> reserved() {
    std::vector<slot> slots;
    slots.reserve(256);
    return slots;
  }

  static inline std::vector<slot> slots_ = reserved();
  static inline uint32_t firstfree_ = UINT32_MAX;

  friend struct bindingtabletest;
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
binding<T>* bindingof(jlong nativeid) {
  return static_cast<binding<T>*>(bindingtable::find(nativeid, bindingtable::kindof<T>(), T::noun));
}

template <class T>
void usebinding(binding<T>* bound) {
  if (bound != nullptr && !reentrantobject<T>) javacall::running()->use(*bound);
}

template <class T>
binding<T>* findbinding(JNIEnv* env, jobject object) {
  binding<T>* bound = bindingof<T>(env->GetLongField(object, nativeidfield<T>(env, object)));
  usebinding(bound);
  return bound;
}

// Takes the native object away from a Java object, whose `nativeid` becomes 0.
template <class T>
std::unique_ptr<binding<T>> takebinding(JNIEnv* env, jobject object) {
  jfieldID field = nativeidfield<T>(env, object);
  const jlong nativeid = env->GetLongField(object, field);
  binding<T>* bound = nullptr;
  try {
    bound = bindingof<T>(nativeid);
  } catch (...) {
    // Names nothing that is its own: it is left naming nothing at all.
    env->SetLongField(object, field, 0);
    throw;
  }
  usebinding(bound);
  if (bound != nullptr) bindingtable::remove(nativeid);
  env->SetLongField(object, field, 0);
  return std::unique_ptr<binding<T>>(bound);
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
  auto bound = std::make_unique<binding<T>>(std::forward<Arguments>(arguments)...);
  env->SetLongField(object, field, bindingtable::add(bound.get(), bindingtable::kindof<T>()));
  bound.release();
}

// The whole of a method `p`: destroys the native object, if there is one.
template <class T>
void destroynativeid(JNIEnv* env, jobject object) {
  guarded(env, [&] {
    std::unique_ptr<bindingbase> bound = takebinding<T>(env, object);
    if (bound && reentrantobject<T>) javacall::destroyafterwards(std::move(bound));
  });
}

}  // namespace tempera
