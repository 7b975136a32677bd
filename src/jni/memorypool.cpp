#include "rendercontext/memorypool.h"

#include <memory>
#include <utility>

#include "g.h"
#include "runtime/binding.h"

using namespace tempera;

JNIEXPORT void JNICALL Java_g_TA(JNIEnv* env, jobject self, jobject context, jint capacity) {
  guarded(env, [&] {
    setnativeid<memorypool>(env, self, getnativeid<rendercontext>(env, context), capacity);
  });
}

JNIEXPORT void JNICALL Java_g_p(JNIEnv* env, jobject self) {
  destroynativeid<memorypool>(env, self);
}

namespace {

// Releases the memory of a pool as it is destroyed, which a callback puts off until the outermost
// call returns, since the interrupted call may be using the pool's arrays. The pool itself lives on
// with its context, as what was made from it still refers to it.
class poolrelease final : public bindingbase {
 public:
  explicit poolrelease(std::unique_ptr<binding<memorypool>> pool) : pool_(std::move(pool)) {}
  poolrelease(const poolrelease&) = delete;
  poolrelease& operator=(const poolrelease&) = delete;
  ~poolrelease() override {
    pool_->object.release();
    if (rendercontext* owner = pool_->object.context()) owner->keepreleased(std::move(pool_));
  }

 private:
  std::unique_ptr<binding<memorypool>> pool_;
};

}  // namespace

// Every array made from the pool becomes empty, and the pool allocates no more. What was made from
// it can still be destroyed, and a sprite still tells its size; anything else that it is asked to
// do is refused.
JNIEXPORT void JNICALL Java_g_IA(JNIEnv* env, jobject self) {
  guarded(env, [&] {
    std::unique_ptr<binding<memorypool>> bound = takebinding<memorypool>(env, self);
    if (bound) javacall::destroyafterwards(std::make_unique<poolrelease>(std::move(bound)));
  });
}

JNIEXPORT void JNICALL Java_g_T(JNIEnv*, jobject) {}
