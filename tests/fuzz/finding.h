#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tempera::fuzz {

// Ends the process with a finding, which makes the fuzzer save the input, unless `holds`.
inline void expect(bool holds, std::string_view promise) {
  if (holds) return;
  std::fprintf(stderr, "Broken promise: %.*s\n", int(promise.size()), promise.data());
  std::abort();
}

}  // namespace tempera::fuzz
