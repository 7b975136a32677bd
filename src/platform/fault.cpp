#include "platform/fault.h"

#include <cinttypes>
#include <exception>

#include "platform/callsite.h"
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

// Whether the word on top of the stack is the return address of a call in the library's own code:
// the stack of a fault in memset, memcpy or memmove, which push nothing. Any other state of the
// stack, or a caller outside the library, leaves the fault to the next handler.
bool iscallfromowncode(uintptr_t returnaddress) {
  constexpr uint8_t callrelative = 0xE8;            // followed by 4 bytes of displacement
  constexpr uint8_t callindirect[] = {0xFF, 0x15};  // through the import or offset table
  if (!isowncode(returnaddress - 6) || !isowncode(returnaddress - 1)) return false;
  const auto* code = reinterpret_cast<const uint8_t*>(returnaddress);
  return code[-5] == callrelative || (code[-6] == callindirect[0] && code[-5] == callindirect[1]);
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
  const bool owncode = isowncode(straycall ? *stack : met.instruction);
  // The address decides first. The JVM faults on purpose on any of its threads, and the first use
  // of a thread's own storage may allocate where thread-local variables are emulated.
  if (!owncode && !iscruntimecode(met.instruction)) return false;
  if (javacall::running() == nullptr) return false;
  if (owncode) {
    // The unwinder looks for the call one byte before a return address.
    if (!straycall) *--stack = met.instruction + 1;
  } else if (!iscallfromowncode(*stack) || !canthrowfrom(*stack)) {
    // The JVM's code, or the C library called by anything but this library (the JVM among them).
    return false;
  }
  lastfault = met;
  thread = {reinterpret_cast<uintptr_t>(&throwfault), reinterpret_cast<uintptr_t>(stack)};
  return true;
}

}  // namespace tempera
