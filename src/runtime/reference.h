#pragma once

#include <jni.h>

#include <utility>

#include "runtime/exception.h"
#include "runtime/guard.h"

namespace tempera {

// A local reference that is deleted with its scope, for loops and for calls made many times.
template <class Reference = jobject>
class localreference {
 public:
  localreference(JNIEnv* env, jobject object) : env_(env), object_(object) {}
  localreference(const localreference&) = delete;
  localreference& operator=(const localreference&) = delete;
  ~localreference() {
    if (object_ != nullptr) env_->DeleteLocalRef(object_);
  }

  Reference get() const { return static_cast<Reference>(object_); }

 private:
  JNIEnv* env_;
  jobject object_;
};

// Refers to a Java object across calls without keeping it alive.
class weakreference {
 public:
  weakreference(JNIEnv* env, jobject object) {
    if (object == nullptr) throw NullPointerException();
    env->GetJavaVM(&javavm_);
    object_ = succeeded(env->NewWeakGlobalRef(object));
  }
  weakreference(const weakreference&) = delete;
  weakreference& operator=(weakreference&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~weakreference() {
    void* env = nullptr;
    if (javavm_->GetEnv(&env, JNI_VERSION_1_1) == JNI_OK) {
      static_cast<JNIEnv*>(env)->DeleteWeakGlobalRef(object_);
    }
  }

  // Holds the object for a scope; null once it has been collected.
  localreference<> lock(JNIEnv* env) const { return {env, env->NewLocalRef(object_)}; }

 private:
  JavaVM* javavm_ = nullptr;
  jweak object_ = nullptr;
};

}  // namespace tempera
