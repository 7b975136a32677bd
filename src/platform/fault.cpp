#include "platform/fault.h"

#include <cinttypes>
#include <exception>

#include "platform/faulthandler.h"
#include "runtime/guard.h"
#include "util/memorymanager/memorymanager.h"

namespace tempera {
namespace {

struct faultname {
  faultcode code;
  const char* text;
};

constexpr faultname faultnames[] = {
    {faultcode::guardpage, "EXCEPTION_GUARD_PAGE"},
    {faultcode::misalignment, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {faultcode::breakpoint, "EXCEPTION_BREAKPOINT"},
    {faultcode::singlestep, "EXCEPTION_SINGLE_STEP"},
    {faultcode::inpageerror, "EXCEPTION_IN_PAGE_ERROR"},
    {faultcode::invalidhandle, "EXCEPTION_INVALID_HANDLE"},
    {faultcode::illegalinstruction, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {faultcode::noncontinuable, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {faultcode::invaliddisposition, "EXCEPTION_INVALID_DISPOSITION"},
    {faultcode::arraybounds, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {faultcode::floatdenormal, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {faultcode::floatdivide, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {faultcode::floatinexact, "EXCEPTION_FLT_INEXACT_RESULT"},
    {faultcode::floatinvalid, "EXCEPTION_FLT_INVALID_OPERATION"},
    {faultcode::floatoverflow, "EXCEPTION_FLT_OVERFLOW"},
    {faultcode::floatstack, "EXCEPTION_FLT_STACK_CHECK"},
    {faultcode::floatunderflow, "EXCEPTION_FLT_UNDERFLOW"},
    {faultcode::intdivide, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {faultcode::intoverflow, "EXCEPTION_INT_OVERFLOW"},
    {faultcode::privileged, "EXCEPTION_PRIV_INSTRUCTION"},
    {faultcode::stackoverflow, "EXCEPTION_STACK_OVERFLOW"},
};

thread_local bool translating = false;
fault lastfault;  // one thread at a time runs under the guard

// Entered from any instruction, so with any alignment of the stack.
[[noreturn, gnu::force_align_arg_pointer]] void throwfault() {
  if (!translating) throw std::exception();
  throw RuntimeException(describe(lastfault));
}

}  // namespace

void installtranslator() {
  if (!translatefaults) return;
  [[maybe_unused]] static const bool installed = (installfaulthandler(), true);
  translating = true;
}

messagetext describe(const fault& met) {
  if (met.code == faultcode::accessviolation) {
    constexpr int digits = 2 * sizeof(uintptr_t);
    const auto arena = reinterpret_cast<uintptr_t>(arenabounds.data());
    return formatted("EXCEPTION_ACCESS_VIOLATION (0x%0*" PRIXPTR ", %d, 0x%0*" PRIXPTR
                     ", 0x%0*" PRIXPTR ", 0x%0*" PRIXPTR ")",
                     digits, met.instruction, int(met.access), digits, met.address, digits, arena,
                     digits, arena + arenabounds.size());
  }
  for (const faultname& name : faultnames) {
    if (name.code == met.code) return formatted("%s", name.text);
  }
  return {"Unknown system exception"};
}

bool translateseh(const fault& met, resumption& thread) {
  // A call to where there is no code has pushed its return address already.
  auto* stack = reinterpret_cast<uintptr_t*>(thread.stack);
  const bool straycall = met.code == faultcode::accessviolation && met.address == met.instruction;
  if (!isowncode(straycall ? *stack : met.instruction)) return false;
  if (javacall::running() == nullptr) return false;

  // The unwinder looks for the call one byte before a return address.
  if (!straycall) *--stack = met.instruction + 1;
  lastfault = met;
  thread = {reinterpret_cast<uintptr_t>(&throwfault), reinterpret_cast<uintptr_t>(stack)};
  return true;
}

}  // namespace tempera
