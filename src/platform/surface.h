#pragma once

#include <jawt.h>

#include <memory>

#include "platform/present.h"

// Between presentation and each system's windows.
namespace tempera {

// Holds the AWT lock and a component's locked drawing surface for a scope.
class drawingsurface {
 public:
  drawingsurface(JNIEnv* env, const JAWT& awt, jobject component);

  // What the system's jawt_md.h declares.
  const void* platforminfo() const { return info_->platformInfo; }

 private:
  struct unlocksurface {
    void operator()(JAWT_DrawingSurface* surface) const { surface->Unlock(surface); }
  };
  struct freeinfo {
    void operator()(JAWT_DrawingSurfaceInfo* info) const { surface->FreeDrawingSurfaceInfo(info); }
    JAWT_DrawingSurface* surface;
  };

  // Released from the last to the first.
  std::unique_ptr<JNIEnv, decltype(JAWT::Unlock)> awtlock_;
  std::unique_ptr<JAWT_DrawingSurface, decltype(JAWT::FreeDrawingSurface)> surface_;
  std::unique_ptr<JAWT_DrawingSurface, unlocksurface> surfacelock_;
  std::unique_ptr<JAWT_DrawingSurfaceInfo, freeinfo> info_;
};

// Each system supplies these two.

// JAWT_GetAWT of the Java runtime in the folder `javahome`, or null.
decltype(&JAWT_GetAWT) loadjawt(JNIEnv* env, jstring javahome);

bool blit(const void* platforminfo, const picture& source, const rectangle& part);

}  // namespace tempera
