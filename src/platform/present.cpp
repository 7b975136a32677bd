#include "platform/present.h"

#include "platform/surface.h"
#include "runtime/exception.h"
#include "runtime/guard.h"

namespace tempera {
namespace {

// Null when the property cannot be read.
jstring javahome(JNIEnv* env) {
  jclass system = succeeded(env->FindClass("java/lang/System"));
  jmethodID getproperty = succeeded(
      env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;"));
  jstring key = succeeded(env->NewStringUTF("java.home"));
  jobject home = nullptr;
  javacall::running()->callback(
      [&](JNIEnv*) { home = env->CallStaticObjectMethod(system, getproperty, key); });
  return static_cast<jstring>(home);
}

// JAWT is loaded at the first flip, so that drawing needs neither it nor a display.
JAWT getawt(JNIEnv* env) {
  static decltype(&JAWT_GetAWT) entry = nullptr;
  if (entry == nullptr) {
    if (jstring home = javahome(env)) entry = loadjawt(env, home);
  }
  if (entry == nullptr) {
    throw RuntimeException(
        {"getawt: this Java runtime lacks the AWT native interface, as a headless-only one does"});
  }
  JAWT awt{};
  awt.version = JAWT_VERSION_1_4;
  if (entry(env, &awt) != JNI_TRUE) {
    throw RuntimeException({"getawt: AWT refused version 1.4 of its native interface"});
  }
  return awt;
}

// JAWT takes a lightweight component's peer for a window's, and writes to fields that it has not.
bool canhavewindow(JNIEnv* env, jobject component) {
  jclass type = succeeded(env->FindClass("java/awt/Component"));
  if (component == nullptr || env->IsInstanceOf(component, type) != JNI_TRUE) return false;
  jmethodID islightweight = succeeded(env->GetMethodID(type, "isLightweight", "()Z"));
  jboolean lightweight = JNI_TRUE;
  const bool returned = javacall::running()->callback([&](JNIEnv*) {
    lightweight = env->CallNonvirtualBooleanMethod(component, type, islightweight);
  });
  return returned && lightweight == JNI_FALSE;
}

// When another X client has destroyed the window, GetDrawingSurfaceInfo follows a pointer among its
// locals that nothing has set. This leaves it one to zeros, which describe no usable window.
[[gnu::noinline]] void primestack() {
  static const void* const zeros[16] = {};
  const void* volatile locals[128];
  for (auto& local : locals) local = zeros;
}

}  // namespace

drawingsurface::drawingsurface(JNIEnv* env, const JAWT& awt, jobject component)
    : awtlock_(nullptr, awt.Unlock), surface_(nullptr, awt.FreeDrawingSurface) {
  awt.Lock(env);
  awtlock_.reset(env);

  if (component != nullptr) surface_.reset(awt.GetDrawingSurface(env, component));
  if (!surface_) {
    throw RuntimeException(
        {"awt.getdrawingsurface: the component is gone, or has no window of its own, as a "
         "java.awt.Canvas has"});
  }

  const jint state = surface_->Lock(surface_.get());
  if ((state & JAWT_LOCK_ERROR) != 0) {
    throw RuntimeException(
        formatted("ds.lock %d: the component is not displayable: its window is not shown yet, "
                  "or disposed, or the JVM is headless",
                  int(state)));
  }
  surfacelock_.reset(surface_.get());

  primestack();
  info_ = {surface_->GetDrawingSurfaceInfo(surface_.get()), {surface_.get()}};
  if (!info_) {
    throw RuntimeException(
        {"ds.getdrawingsurfaceinfo: AWT could not describe the component's window"});
  }
}

bool present(JNIEnv* env, jobject component, const picture& source, const rectangle& part) {
  const JAWT awt = getawt(env);
  const drawingsurface surface(env, awt, canhavewindow(env, component) ? component : nullptr);
  return blit(surface.platforminfo(), source, part);
}

}  // namespace tempera
