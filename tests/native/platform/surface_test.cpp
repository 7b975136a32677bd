#include "platform/surface.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/exception.h"

namespace tempera {
namespace {

struct script {
  bool hassurface;
  jint lockresult;
  bool hasinfo;
  const char* expected;
};

// A JAWT that answers by a script and writes down what it is asked.
script current;
std::string steps;
JAWT_DrawingSurfaceInfo info;
JAWT_DrawingSurface surface;

void JNICALL lockawt(JNIEnv*) { steps += "lock "; }
void JNICALL unlockawt(JNIEnv*) { steps += "unlock "; }
void JNICALL freesurface(JAWT_DrawingSurface*) { steps += "free "; }
void JNICALL unlocksurface(JAWT_DrawingSurface*) { steps += "ds.unlock "; }
void JNICALL freeinfo(JAWT_DrawingSurfaceInfo*) { steps += "ds.freeinfo "; }
jint JNICALL locksurface(JAWT_DrawingSurface*) { return current.lockresult; }

JAWT_DrawingSurface* JNICALL getsurface(JNIEnv*, jobject) {
  return current.hassurface ? &surface : nullptr;
}

JAWT_DrawingSurfaceInfo* JNICALL getinfo(JAWT_DrawingSurface*) {
  return current.hasinfo ? &info : nullptr;
}

TEST(drawingsurface, releaseswhatithastakeninorderbeforeitraises) {
  JAWT awt{};
  awt.Lock = lockawt;
  awt.Unlock = unlockawt;
  awt.GetDrawingSurface = getsurface;
  awt.FreeDrawingSurface = freesurface;
  surface = {nullptr, nullptr, locksurface, getinfo, freeinfo, unlocksurface};
  JNIEnv env{};
  _jobject component;

  constexpr jint changed = JAWT_LOCK_CLIP_CHANGED | JAWT_LOCK_BOUNDS_CHANGED;
  for (const script& row : {
           script{true, changed, true, "lock blit ds.freeinfo ds.unlock free unlock "},
           script{true, 0, false, "lock ds.unlock free unlock ds.getdrawingsurfaceinfo: "},
           script{true, -3, true, "lock free unlock ds.lock -3: "},
           script{false, 0, true, "lock unlock awt.getdrawingsurface: "},
       }) {
    current = row;
    steps.clear();
    try {
      const drawingsurface locked(&env, awt, &component);
      steps += "blit ";
    } catch (const RuntimeException& failure) {
      const std::string message = failure.message();
      steps += message.substr(0, message.find(": ") + 2);  // the step; a cause follows
    }
    EXPECT_EQ(steps, row.expected);
  }
}

}  // namespace
}  // namespace tempera
