#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "calls.h"
#include "heap.h"
#include "jvm.h"

// The Java side: a few objects of each class, made when a call first needs them, and callbacks.
namespace tempera::fuzz::client {

// How one call is made, with those that it brings about. The seed gives all their arguments.
struct manner {
  uint32_t seed = 0;
  int wildness = 0;     // one argument in so many is spoilt; 0 for none
  int mischief = 0;     // how many of the callbacks may misbehave
  bool narrow = false;  // with the SSE2 kernels
  bool restless = false;
  int64_t blocks = ration::plenty;  // before memory runs out
};

struct outcome {
  objectptr exception;
  memorykind refused;
};

// The life of a client. At its end it destroys what is left, in any order, and nothing may remain.
class session {
 public:
  session();
  session(const session&) = delete;
  session& operator=(const session&) = delete;
  ~session();

  outcome perform(const call& chosen, const manner& how);

 private:
  int64_t blocksbefore_;
};

// The call for any number, each as often as its weight says.
const call& weightedcall(uint32_t number);

// For the recipes.
objectptr pick(std::string_view type);
objectptr camera();
inline std::optional<int> requestedtexture;

}  // namespace tempera::fuzz::client
