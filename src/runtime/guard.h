#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace tempera {

// What a Java object's `nativeid` points to; see binding.h.
struct bindingbase {
  virtual ~bindingbase() = default;

  uint64_t lastcall = 0;                    // serial of the call that used the object last
  std::unique_ptr<bindingbase> nextdoomed;  // see javacall::destroyafterwards
};

// One entry point in progress. Calls nest when a callback into Java calls the library again.
class javacall {
 public:
  explicit javacall(JNIEnv* env) : env_(env), outer_(std::exchange(running_, this)) {}
  javacall(const javacall&) = delete;
  javacall& operator=(const javacall&) = delete;
  ~javacall() {
    running_ = outer_;
    if (thrown_ != nullptr || doomed_) finish();
  }

  // The call whose native code this thread is running; null in Java, callbacks included.
  // Safe in a signal handler.
  static javacall* running() { return running_; }

  // Runs `invoke(env)`, which calls a Java method, and tells whether that returned normally. What
  // the method throws is set aside until the entry point returns, so that JNI stays usable; after
  // that no further callback is made.
  template <class Invoke>
  bool callback(Invoke&& invoke) {
    if (thrown_ != nullptr) return false;
    interrupt();
    invoke(env_);
    return resume();
  }

  // Notes that this call uses an object; refuses one that an interrupted call is using.
  void use(bindingbase& object) const {
    if (interrupted_ != nullptr) refuseifinterrupted(object);
    object.lastcall = serial_;
  }

  // Destroys an object now or, inside a callback, when the outermost call returns.
  static void destroyafterwards(std::unique_ptr<bindingbase> object);

  // Raises the C++ exception being handled in Java, unless Java has thrown first.
  void fail() const noexcept;

 private:
  static void refuseifinterrupted(const bindingbase& object);
  void interrupt();
  bool resume();
  void finish() noexcept;

  // Initial-exec, because the general model may allocate on a thread's first access.
  [[gnu::tls_model("initial-exec")]] static inline thread_local javacall* running_ = nullptr;
  static inline javacall* interrupted_ = nullptr;  // innermost call that waits for a callback
  static inline std::unique_ptr<bindingbase> doomed_;
  static inline uint64_t lastserial_ = 0;

  JNIEnv* env_;
  javacall* outer_;
  javacall* nextinterrupted_ = nullptr;
  uint64_t serial_ = ++lastserial_;
  jthrowable thrown_ = nullptr;
};

// Lets one thread at a time into the library, since its objects, the draw buffer and the state of
// callbacks are shared by every context. The thread inside may enter again from a callback. Any
// other is turned away, never made to wait: the thread inside may be waiting for it in Java.
class entrance {
 public:
  entrance() {
    const void* self = &threadmark_;
    if (occupant_.load(std::memory_order_relaxed) == self) return;
    const void* vacant = nullptr;
    outermost_ = occupant_.compare_exchange_strong(vacant, self, std::memory_order_acquire);
    admitted_ = outermost_;
  }
  entrance(const entrance&) = delete;
  entrance& operator=(const entrance&) = delete;
  ~entrance() {
    if (outermost_) occupant_.store(nullptr, std::memory_order_release);
  }

  bool admitted() const { return admitted_; }

  // Leaves the IllegalStateException of a thread that was turned away pending.
  static void refuse(JNIEnv* env);

 private:
  [[gnu::tls_model("initial-exec")]] static inline thread_local char threadmark_ = 0;
  static inline std::atomic<const void*> occupant_ = nullptr;

  bool outermost_ = false;
  bool admitted_ = true;
};

// The export guard: runs the body of an entry point. A failure releases what the body holds,
// becomes a pending Java exception, and gives 0, false or null.
template <class Body>
auto guarded(JNIEnv* env, Body&& body) -> decltype(body()) {
  const entrance entered;
  if (!entered.admitted()) {
    entrance::refuse(env);
    return decltype(body())();
  }
  javacall call(env);
  try {
    return body();
  } catch (...) {
    call.fail();
    return decltype(body())();
  }
}

// Passes on the result of a JNI function that gives null when it has raised a Java exception.
template <class Pointer>
Pointer succeeded(Pointer result) {
  if (result == nullptr) throw std::bad_alloc();
  return result;
}

}  // namespace tempera
