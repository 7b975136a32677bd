/*
 * Passes requests from native code to a Java object through one callback(), which uses the Java
 * call in progress and tells whether the request returned.
 */
#include "jni/javahost.h"

#include "runtime/exception.h"
#include "runtime/guard.h"

namespace tempera {

javahost::javahost(JNIEnv* env, jobject javaobject) : javaobject_(env, javaobject) {
  jclass type = succeeded(env->FindClass("w"));
  infomethod_ = succeeded(env->GetMethodID(type, "X", "(S)Z"));
  texturemethod_ = succeeded(env->GetMethodID(type, "m", "(S)Z"));
  releasemethod_ = succeeded(env->GetMethodID(type, "R", "()V"));
  peermethod_ = succeeded(env->GetMethodID(type, "qa", "()Ljava/lang/Object;"));
}

template <class Invoke>
bool javahost::callback(Invoke invoke) {
  return javacall::running()->callback([&](JNIEnv* env) {
    // The weak reference does not keep the object alive; the lock does for this call, or gives
    // null if it was collected.
    const auto receiver = javaobject_.lock(env);
    if (receiver.get() != nullptr) invoke(env, receiver.get());
  });
}

bool javahost::request(jmethodID method, uint16_t id) {
  // Stays false if the receiver is gone and nothing is invoked.
  jboolean answer = JNI_FALSE;
  const bool returned = callback([&](JNIEnv* env, jobject receiver) {
    // Java's short is signed: id 40000 arrives as -25536.
    answer = env->CallBooleanMethod(receiver, method, jshort(id));
  });
  return returned && answer == JNI_TRUE;
}

void javahost::releasememory() {
  callback([&](JNIEnv* env, jobject receiver) { env->CallVoidMethod(receiver, releasemethod_); });
}

jobject javahost::newjavapeer(JNIEnv* env) {
  jobject peer = nullptr;
  const bool returned = callback(
      [&](JNIEnv*, jobject receiver) { peer = env->CallObjectMethod(receiver, peermethod_); });
  // Must precede the type check, because IsInstanceOf accepts null for any class.
  if (!returned || peer == nullptr) throw NullPointerException();
  if (env->IsInstanceOf(peer, succeeded(env->FindClass("pa"))) != JNI_TRUE) {
    throw IllegalStateException({"w.qa must return a pa"});
  }
  return peer;
}

}  // namespace tempera
