#pragma once

#include <jni.h>

#include <cstdint>

#include "rendercontext/contexthost.h"
#include "rendercontext/rendercontext.h"
#include "runtime/reference.h"

namespace tempera {

// The callbacks of a Java `w`. Once one has thrown, the rest of that call's answer "none".
class javahost final : public contexthost {
 public:
  javahost(JNIEnv* env, jobject javaobject);

  // Every context that Java can name has one.
  static javahost& of(const rendercontext& context) {
    return static_cast<javahost&>(context.host());
  }

  bool requesttexture(uint16_t id) override { return request(texturemethod_, id); }
  bool requesttextureinfo(uint16_t id) override { return request(infomethod_, id); }
  void releasememory() override;

  // A local reference to a new `pa`. Raises when the client gives anything else.
  jobject newjavapeer(JNIEnv* env);

 private:
  template <class Invoke>
  bool callback(Invoke invoke);
  bool request(jmethodID method, uint16_t id);

  weakreference javaobject_;
  jmethodID infomethod_;
  jmethodID texturemethod_;
  jmethodID releasemethod_;
  jmethodID peermethod_;
};

}  // namespace tempera
