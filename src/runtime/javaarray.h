#pragma once

#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>

#include "runtime/checks.h"
#include "runtime/exception.h"
#include "runtime/guard.h"
#include "util/bytes.h"

// Access to Java arrays for the length of a scope. T is any type of the Java element's size and
// kind (an int[] can be seen as int32_t or uint32_t); only a non-const T is written back.
namespace tempera {

template <class T>
using javaarrayof = std::conditional_t<
    std::is_floating_point_v<T>, jfloatArray,
    std::conditional_t<sizeof(T) == 4, jintArray,
                       std::conditional_t<sizeof(T) == 2, jshortArray, jbyteArray>>>;

// The length is read at construction and the elements are taken at their first use, so several
// critical arrays can be declared together without a JNI call inside a critical region.
template <class T, class Access>
class scopedarray {
 public:
  scopedarray(JNIEnv* env, javaarrayof<T> array)
      : env_(env), array_(array), length_(array == nullptr ? 0 : env->GetArrayLength(array)) {}
  scopedarray(const scopedarray&) = delete;
  scopedarray& operator=(const scopedarray&) = delete;
  ~scopedarray() {
    if (elements_ != nullptr) {
      Access::release(env_, array_, elements_, std::is_const_v<T> ? JNI_ABORT : 0);
    }
  }

  bool isnull() const { return array_ == nullptr; }
  jsize length() const { return length_; }

  // The elements of an array that must not be null.
  std::span<T> span() {
    if (isnull()) throw NullPointerException();
    if (elements_ == nullptr) elements_ = succeeded(Access::acquire(env_, array_));
    return {static_cast<T*>(elements_), size_t(length_)};
  }

  optionalspan<std::remove_const_t<T>> optional() {
    if (isnull()) return std::nullopt;
    return span();
  }

 private:
  JNIEnv* env_;
  javaarrayof<T> array_;
  jsize length_;
  void* elements_ = nullptr;
};

struct pinnedaccess {
  static void* acquire(JNIEnv* env, jintArray a) { return env->GetIntArrayElements(a, nullptr); }
  static void* acquire(JNIEnv* env, jbyteArray a) { return env->GetByteArrayElements(a, nullptr); }
  static void* acquire(JNIEnv* env, jshortArray a) {
    return env->GetShortArrayElements(a, nullptr);
  }
  static void release(JNIEnv* env, jintArray a, void* elements, jint mode) {
    env->ReleaseIntArrayElements(a, static_cast<jint*>(elements), mode);
  }
  static void release(JNIEnv* env, jbyteArray a, void* elements, jint mode) {
    env->ReleaseByteArrayElements(a, static_cast<jbyte*>(elements), mode);
  }
  static void release(JNIEnv* env, jshortArray a, void* elements, jint mode) {
    env->ReleaseShortArrayElements(a, static_cast<jshort*>(elements), mode);
  }
};

struct criticalaccess {
  static void* acquire(JNIEnv* env, jarray a) { return env->GetPrimitiveArrayCritical(a, nullptr); }
  static void release(JNIEnv* env, jarray a, void* elements, jint mode) {
    env->ReleasePrimitiveArrayCritical(a, elements, mode);
  }
};

// Usually a copy of the array. Java may be called while it is held.
template <class T>
using pinnedarray = scopedarray<T, pinnedaccess>;
using pinnedintarray = pinnedarray<const int32_t>;
using pinnedshortarray = pinnedarray<const uint16_t>;
using pinnedbytearray = pinnedarray<const uint8_t>;

// The array itself. Once its elements are taken nothing may call JNI, look up a texture or
// allocate from a pool until the scope ends.
template <class T>
using criticalarray = scopedarray<T, criticalaccess>;

// Stores a small result in the first elements of an int[] that must be long enough.
inline void storeints(JNIEnv* env, const char* what, jintArray out,
                      std::span<const int32_t> values) {
  criticalarray<int32_t> array(env, out);
  copyelements(values, requirelength(what, array.span(), std::ssize(values)).data());
}

}  // namespace tempera
