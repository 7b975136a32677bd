#pragma once

#include <jni.h>

#include <functional>
#include <string_view>
#include <vector>

#include "jvm.h"

namespace tempera::fuzz {

// An entry point with its arguments made. It gives the object that the entry point returns, if any.
using invocation = std::function<objectptr(jobject self)>;

// How to call one entry point.
struct call {
  std::string_view type() const { return name.substr(0, name.find('.')); }

  // How often it is called, where most have 10.
  call weighs(int value) && { return weight = value, *this; }
  call creates() && { return creator = true, *this; }

  // Calls that put the receiver to use, made straight afterwards with sound arguments.
  call then(const std::vector<std::string_view>& names) && { return sequel = names, *this; }

  std::string_view name;  // "w.P"
  std::function<invocation(jvm::frame&)> prepare;
  int weight = 10;
  bool creator = false;
  std::vector<std::string_view> sequel{};
};

// Every entry point of the library.
const std::vector<call>& calls();

}  // namespace tempera::fuzz
