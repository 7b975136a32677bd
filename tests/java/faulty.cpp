/*
 * Lets the Java test FaultTest raise hardware faults in native code, run Java code under the
 * guard, and ask which library holds the SIGSEGV handler. The faults and the callbacks run inside
 * guarded, with the work in a lambda.
 */
#include <dlfcn.h>

#include <csignal>

#include "../native/support/faults.h"
#include "FaultTest.h"
#include "platform/fault.h"
#include "runtime/guard.h"
#include "runtime/javaarray.h"

using namespace tempera;

JNIEXPORT void JNICALL Java_FaultTest_installTranslator(JNIEnv*, jclass) { installtranslator(); }

JNIEXPORT jstring JNICALL Java_FaultTest_faultHandlerHolder(JNIEnv* env, jclass) {
  // Passing no new action makes sigaction report the handler without changing it.
  struct sigaction current {};
  sigaction(SIGSEGV, nullptr, &current);
  Dl_info holder{};
  // sa_sigaction is meaningful only with SA_SIGINFO set, so the flag is tested before the address
  // goes to dladdr.
  const bool found = (current.sa_flags & SA_SIGINFO) != 0 &&
                     dladdr(reinterpret_cast<void*>(current.sa_sigaction), &holder) != 0 &&
                     holder.dli_fname != nullptr;
  return env->NewStringUTF(found ? holder.dli_fname : "");
}

JNIEXPORT jint JNICALL Java_FaultTest_fault(JNIEnv* env, jclass, jint kind, jintArray marked) {
  return guarded(env, [&] {
    criticalarray<int32_t> array(env, marked);
    // Written before the fault, while the array is held, so that Java can look for the 1
    // afterwards. The array needs at least one element.
    array.span()[0] = 1;
    if (kind == FaultTest_DIVIDE) faults::divide();
    if (kind == FaultTest_READ) faults::read();
    if (kind == FaultTest_WRITE) faults::write();
    if (kind == FaultTest_EXECUTE) faults::execute();
    if (kind == FaultTest_ILLEGAL) faults::illegal();
    if (kind == FaultTest_FILL) faults::fill();
    if (kind == FaultTest_COPY) faults::copy();
    if (kind == FaultTest_FILLWHILEHOLDING) faults::fillwhileholding();
    // Reached only if no call above ended the lambda, as with a kind that matches none of the
    // constants.
    return kind;
  });
}

JNIEXPORT void JNICALL Java_FaultTest_runUnderGuard(JNIEnv* env, jclass, jobject task,
                                                    jboolean ascallback) {
  guarded(env, [&] {
    jmethodID run = env->GetMethodID(env->GetObjectClass(task), "run", "()V");
    // Both branches run the same Java method; they differ only in whether the call passes through
    // the running javacall.
    const auto invoke = [&](JNIEnv*) { env->CallVoidMethod(task, run); };
    if (ascallback == JNI_TRUE) {
      javacall::running()->callback(invoke);
    } else {
      invoke(env);
    }
  });
}
