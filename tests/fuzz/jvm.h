#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A stand-in for the JVM, with the few JNI functions that the library uses. It is stricter than a
// real one: every breach of the JNI's rules is a finding.
namespace tempera::fuzz {

struct object;
using objectptr = std::shared_ptr<object>;

// A Java object of any kind.
struct object {
  std::string type;    // the name of its class; "[I" for an int[], and "[L" for any Object[]
  std::string text{};  // of a string or an exception; the name of a class
  jlong nativeid = 0;
  bool collected = false;  // to weak references
  jsize length = 0;
  std::vector<std::byte> elements{};
  std::vector<objectptr> rows{};
};

inline objectptr newobject(std::string_view type, std::string_view text = {}) {
  return std::make_shared<object>(object{std::string(type), std::string(text)});
}

namespace jvm {

JNIEnv* env();

// Runs a Java method: gives its result, where any object stands for true, and may set `pending`.
inline std::function<objectptr(const objectptr& receiver, std::string_view method, int argument)>
    runmethod;

inline objectptr pending;  // the exception

// Holders of the native objects whose `nativeid` a create method has overwritten.
inline std::vector<objectptr> displaced;

int weakreferencecount();

// One call of a native method. It must leave no array pinned.
class frame {
 public:
  frame();
  frame(const frame&) = delete;
  frame& operator=(const frame&) = delete;
  ~frame();

  jobject pass(const objectptr& argument);
  objectptr receive(jobject result);
};

}  // namespace jvm
}  // namespace tempera::fuzz
