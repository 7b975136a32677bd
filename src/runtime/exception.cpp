#include "runtime/exception.h"

#include <jni.h>

#include <cstdarg>
#include <cstdio>

namespace tempera {

messagetext formatted(const char* format, ...) {
  messagetext text{};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text.data(), text.size(), format, arguments);
  va_end(arguments);
  return text;
}

void Exception::throwjava(JNIEnv* env) const {
  // A class that cannot be found has left its own error pending.
  if (jclass type = env->FindClass(javaclass_)) env->ThrowNew(type, message());
}

}  // namespace tempera
