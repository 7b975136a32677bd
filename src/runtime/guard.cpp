/*
 * Keeps track of library calls that nest through Java callbacks. Around a callback, interrupt()
 * puts the call on a list and resume() takes it off, setting aside what Java threw. When the call
 * ends, finish() throws that again and frees objects whose destruction had to wait.
 */
#include "runtime/guard.h"

#include "runtime/exception.h"

namespace tempera {

void entrance::refuse(JNIEnv* env) {
  IllegalStateException({"another thread is using the library"}).throwjava(env);
}

void javacall::destroyafterwards(std::unique_ptr<bindingbase> object) {
  if (interrupted_ == nullptr) return;
  object->nextdoomed = std::move(doomed_);
  doomed_ = std::move(object);
}

void javacall::fail() const noexcept {
  running_ = outer_;  // raising runs Java code
  // A null JNI result arrives as std::bad_alloc with Java's own error pending, and that error is
  // kept.
  if (thrown_ != nullptr || env_->ExceptionCheck() == JNI_TRUE) return;
  try {
    throw;
  } catch (const Exception& failure) {
    failure.throwjava(env_);
  } catch (...) {
    RuntimeException({"System exception occured"}).throwjava(env_);
  }
}

void javacall::refuseifinterrupted(const bindingbase& object) {
  for (const javacall* call = interrupted_; call != nullptr; call = call->nextinterrupted_) {
    if (call->serial_ == object.lastcall) {
      throw IllegalStateException({"the object is in use by the call that made this callback"});
    }
  }
}

void javacall::interrupt() {
  running_ = nullptr;
  nextinterrupted_ = std::exchange(interrupted_, this);
}

bool javacall::resume() {
  thrown_ = env_->ExceptionOccurred();
  if (thrown_ != nullptr) env_->ExceptionClear();
  interrupted_ = nextinterrupted_;
  running_ = this;
  return thrown_ == nullptr;
}

// Each step detaches the next object before deleting the current one, so a long list causes no
// deep recursion.
void javacall::finish() noexcept {
  while (doomed_ && interrupted_ == nullptr) doomed_ = std::move(doomed_->nextdoomed);
  if (thrown_ != nullptr) {
    env_->ExceptionClear();
    env_->Throw(thrown_);
  }
}

}  // namespace tempera
