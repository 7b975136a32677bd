#include "platform/faulthandler.h"

#include <link.h>
#include <ucontext.h>

#include <csignal>
#include <cstring>
#include <initializer_list>
#include <span>

// Where the linker has put the library's first byte and the end of its code.
[[gnu::visibility("hidden")]] extern const char imagestart[] asm("__ehdr_start");
[[gnu::visibility("hidden")]] extern const char codeend[] asm("__etext");

namespace tempera {
namespace {

#ifdef __x86_64__
constexpr int instructionregister = REG_RIP;
constexpr int stackregister = REG_RSP;
#else
constexpr int instructionregister = REG_EIP;
constexpr int stackregister = REG_ESP;
#endif

constexpr greg_t writebit = 2;  // of a page fault's error code

struct sigaction previous[NSIG];

// The executable segment of the C library.
struct coderange {
  uintptr_t start = 0;
  uintptr_t end = 0;
};
coderange cruntime;

// The object that holds memset, as this library calls it, is the C library.
coderange findcruntime() {
  void* (*volatile fill)(void*, int, size_t) = &std::memset;
  struct search {
    uintptr_t probe;
    coderange found;
  } within{reinterpret_cast<uintptr_t>(fill), {}};
  dl_iterate_phdr(
      [](dl_phdr_info* object, size_t, void* data) {
        auto& search = *static_cast<struct search*>(data);
        for (const ElfW(Phdr) & segment : std::span(object->dlpi_phdr, object->dlpi_phnum)) {
          const uintptr_t start = object->dlpi_addr + segment.p_vaddr;
          const bool executable = segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0;
          if (executable && search.probe - start < segment.p_memsz) {
            search.found = {start, start + segment.p_memsz};
            return 1;
          }
        }
        return 0;
      },
      &within);
  return within.found;
}

faultcode arithmeticcode(int reason) {
  switch (reason) {
    case FPE_INTDIV:
      return faultcode::intdivide;
    case FPE_FLTDIV:
      return faultcode::floatdivide;
    case FPE_FLTOVF:
      return faultcode::floatoverflow;
    case FPE_FLTUND:
      return faultcode::floatunderflow;
    case FPE_FLTRES:
      return faultcode::floatinexact;
    case FPE_FLTINV:
      return faultcode::floatinvalid;
    default:
      return faultcode::unknown;
  }
}

faultcode codeof(const siginfo_t& info) {
  switch (info.si_signo) {
    case SIGSEGV:
      return faultcode::accessviolation;
    case SIGBUS:
      return info.si_code == BUS_ADRALN ? faultcode::misalignment : faultcode::inpageerror;
    case SIGILL:
      return faultcode::illegalinstruction;
    default:
      return arithmeticcode(info.si_code);
  }
}

bool translate(const siginfo_t& info, greg_t* registers) {
  if (info.si_code <= 0) return false;  // sent by a process, so no fault
  resumption thread{uintptr_t(registers[instructionregister]), uintptr_t(registers[stackregister])};
  fault met{codeof(info), thread.instruction, faultaccess::read, uintptr_t(info.si_addr)};
  if ((registers[REG_ERR] & writebit) != 0) met.access = faultaccess::write;
  if (met.address == met.instruction) met.access = faultaccess::execute;
  if (!translateseh(met, thread)) return false;
  registers[instructionregister] = greg_t(thread.instruction);
  registers[stackregister] = greg_t(thread.stack);
  return true;
}

void handle(int number, siginfo_t* info, void* context) {
  if (translate(*info, static_cast<ucontext_t*>(context)->uc_mcontext.gregs)) return;
  const struct sigaction& next = previous[number];
  if (next.sa_handler == SIG_DFL || next.sa_handler == SIG_IGN) {
    sigaction(number, &next, nullptr);
    raise(number);
  } else if ((next.sa_flags & SA_SIGINFO) != 0) {
    next.sa_sigaction(number, info, context);
  } else {
    next.sa_handler(number);
  }
}

}  // namespace

// The link option `-z nodelete` keeps the library loaded.
void installfaulthandler() {
  cruntime = findcruntime();
  for (const int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    // Read first: the JVM's threads may be in the new handler before the call that sets it returns.
    sigaction(number, nullptr, &previous[number]);
    struct sigaction action = previous[number];
    action.sa_sigaction = handle;
    action.sa_flags |= SA_SIGINFO;
    sigaction(number, &action, nullptr);
  }
}

bool isowncode(uintptr_t address) {
  return address >= uintptr_t(imagestart) && address < uintptr_t(codeend);
}

bool iscruntimecode(uintptr_t address) {
  return address - cruntime.start < cruntime.end - cruntime.start;
}

}  // namespace tempera
