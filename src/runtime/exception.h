#pragma once

#include <array>

struct JNIEnv_;

namespace tempera {

// A message is held inline, so that raising a failure works when memory has run out.
using messagetext = std::array<char, 255>;

[[gnu::format(printf, 1, 2)]] messagetext formatted(const char* format, ...);

// A failure that the export guard turns into the Java exception of the same name.
class Exception {
 public:
  const char* message() const { return message_.data(); }

  // Leaves the Java exception pending.
  void throwjava(JNIEnv_* env) const;

 protected:
  Exception(const char* javaclass, const messagetext& message)
      : javaclass_(javaclass), message_(message) {}

 private:
  const char* javaclass_;
  messagetext message_;
};

struct RuntimeException : Exception {
  explicit RuntimeException(const messagetext& message)
      : Exception("java/lang/RuntimeException", message) {}
};

struct NullPointerException : Exception {
  NullPointerException() : Exception("java/lang/NullPointerException", {}) {}
};

struct OutOfMemory : Exception {
  explicit OutOfMemory(const messagetext& message)
      : Exception("java/lang/OutOfMemoryError", message) {}
};

struct IllegalArgumentException : Exception {
  explicit IllegalArgumentException(const messagetext& message = {})
      : Exception("java/lang/IllegalArgumentException", message) {}
};

struct IllegalStateException : Exception {
  explicit IllegalStateException(const messagetext& message = {})
      : Exception("java/lang/IllegalStateException", message) {}
};

}  // namespace tempera
