/*
 * Keeps a pixel buffer with a render target over it, and presents all or part of it in a Java
 * component held by weak reference.
 */
#include "canvas/canvas.h"

#include <utility>

#include "runtime/checks.h"

namespace tempera {
namespace {

constexpr const char* refused =
    "the window system refused the pixels: is the window gone, or the display not of 24 bits?";

}  // namespace

canvas::canvas(JNIEnv* env, observable& owner, jobject component, int32_t width, int32_t height)
    : owner_(&owner), java_canvas_(env, component) {
  setsize(width, height);
}

void canvas::requirelive() const { owner_.require("render context"); }

void canvas::rebind(JNIEnv* env, jobject component, int32_t width, int32_t height) {
  weakreference replacement(env, component);
  // Comes before the component is swapped, so a refused size leaves the old component in place.
  setsize(width, height);
  java_canvas_ = std::move(replacement);
}

void canvas::flip(JNIEnv* env) const {
  if (!show(env, {0, 0, target_->width(), target_->height()})) {
    throw IllegalStateException(formatted("flip failed: %s", refused));
  }
}

void canvas::flippartial(JNIEnv* env, const rectangle& part) const {
  if (!show(env, part)) {
    throw IllegalStateException(formatted("backbuffer partial flip failed: %s", refused));
  }
}

bool canvas::show(JNIEnv* env, const rectangle& part) const {
  const picture buffer{pixels_.data(), target_->width(), target_->height()};
  return present(env, java_canvas_.lock(env).get(), buffer, part);
}

void canvas::setsize(int32_t width, int32_t height) {
  requiresize("width", width);
  requiresize("height", height);
  // Widened before multiplying, as 65536 by 65536 would overflow 32 bits. The target must be
  // remade whenever the pixels are, since it holds their address and size.
  pixels_ = scalararray<uint32_t>(int64_t(width) * height);
  target_.emplace(pixels_.data(), width, height);
}

}  // namespace tempera
