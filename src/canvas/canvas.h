#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>

#include "canvas/rendertarget.h"
#include "platform/present.h"
#include "runtime/reference.h"
#include "util/memorymanager/scalararray.h"
#include "util/observer.h"

namespace tempera {

// A back buffer and the AWT component that shows it.
class canvas {
 public:
  static constexpr const char* noun = "canvas";

  // `owner` is the render context.
  canvas(JNIEnv* env, observable& owner, jobject component, int32_t width, int32_t height);

  void requirelive() const;

  // A new component and a new buffer, which is not bound even if the old one was.
  void rebind(JNIEnv* env, jobject component, int32_t width, int32_t height);

  // Show the buffer, or a part of it, in the component.
  void flip(JNIEnv* env) const;
  void flippartial(JNIEnv* env, const rectangle& part) const;

  rendertarget& target() { return *target_; }

 private:
  void setsize(int32_t width, int32_t height);
  bool show(JNIEnv* env, const rectangle& part) const;

  observer<observable> owner_;
  weakreference java_canvas_;
  scalararray<uint32_t> pixels_;
  std::optional<rendertarget> target_;  // over pixels_; never empty
};

}  // namespace tempera
