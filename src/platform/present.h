#pragma once

#include <jni.h>

#include <cstdint>

#include "util/rectangle.h"

namespace tempera {

// Packed rows, the top one first. The top byte of a pixel is not shown.
struct picture {
  const uint32_t* pixels;
  int32_t width;
  int32_t height;
};

// Shows what lies in `part` of a picture at the same place of an AWT component. Raises a
// RuntimeException naming the step at which AWT refuses; false when the window system does.
bool present(JNIEnv* env, jobject component, const picture& source, const rectangle& part);

}  // namespace tempera
