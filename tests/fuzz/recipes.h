#pragma once

#include <jni.h>

#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dice.h"
#include "jvm.h"

// Recipes for arguments. Each describes a sound value, which a wild call may then spoil.
namespace tempera::fuzz {

inline dice luck;

// The sizes on which the arguments of one call agree.
struct shape {
  static shape random(int wildness);

  int wildness = 0;  // one argument in so many is spoilt; 0 for none
  int width = 0;     // of an image
  int height = 0;
  int offset = 0;
  int scanline = 0;
  int columns = 0;  // of a ground
  int rows = 0;
  int corners = 0;   // of a tile
  int vertices = 0;  // of a model
  int drawnvertices = 0;
  int faces = 0;
  int mappings = 0;
  int count = 0;  // of particles, lights or labels
  int glyphs = 0;
};

inline shape plan;

inline bool spoilt() { return luck.onein(plan.wildness); }

class number {
 public:
  number(int constant) : make_([=] { return constant; }) {}
  number(int shape::*size) : make_([=] { return plan.*size; }) {}
  template <std::invocable Make>
  number(Make make) : make_(make) {}

  double operator()() const { return make_(); }

 private:
  std::function<double()> make_;
};

number range(int least, int most);
number real(double least, double most);
number below(const number& limit);
number times(const number& a, const number& b);
number plus(const number& a, const number& b);
number oneof(const std::vector<number>& choices);
number mostly(const number& usual, const number& rare);

// Gives an object that may be passed as a `Reference`.
template <class Reference>
struct reference {
  std::function<objectptr()> make;
};

// Arrays whose elements follow the pattern over and over.
reference<jintArray> ints(const number& length, const std::vector<number>& pattern);
reference<jshortArray> shorts(const number& length, const number& element);
reference<jbyteArray> bytes(const number& length, const number& element);
reference<jfloatArray> floats(const number& length, const number& element);
reference<jobjectArray> objects(const number& length, const std::function<objectptr()>& element);

// An array whose elements are often all the same.
reference<jintArray> alike(const number& length, const number& element);

template <class Reference>
reference<Reference> maybe(const reference<Reference>& recipe) {
  return {[=] { return luck.onein(3) ? nullptr : recipe.make(); }};
}

// The recipe for a parameter of an entry point.
template <class Parameter>
using recipe = std::conditional_t<std::is_pointer_v<Parameter>, reference<Parameter>, number>;

template <class T>
T cook(const number& recipe) {
  if constexpr (std::is_floating_point_v<T>) {
    return T(recipe());
  } else {
    return T(int64_t(recipe()));
  }
}

template <class T>
T spoil(T sound) {
  if constexpr (std::is_same_v<T, jboolean>) {
    return !sound;
  } else {
    return T(luck.extreme(+sound));
  }
}

}  // namespace tempera::fuzz
