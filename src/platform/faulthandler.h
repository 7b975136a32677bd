#pragma once

#include <cstdint>

#include "runtime/exception.h"

// Between the translator and each system's handler of faults.
namespace tempera {

// The values are the exception codes of Windows.
enum class faultcode : uint32_t {
  unknown = 0,
  guardpage = 0x80000001,
  misalignment = 0x80000002,
  breakpoint = 0x80000003,
  singlestep = 0x80000004,
  accessviolation = 0xC0000005,
  inpageerror = 0xC0000006,
  invalidhandle = 0xC0000008,
  illegalinstruction = 0xC000001D,
  noncontinuable = 0xC0000025,
  invaliddisposition = 0xC0000026,
  arraybounds = 0xC000008C,
  floatdenormal = 0xC000008D,
  floatdivide = 0xC000008E,
  floatinexact = 0xC000008F,
  floatinvalid = 0xC0000090,
  floatoverflow = 0xC0000091,
  floatstack = 0xC0000092,
  floatunderflow = 0xC0000093,
  intdivide = 0xC0000094,
  intoverflow = 0xC0000095,
  privileged = 0xC0000096,
  stackoverflow = 0xC00000FD,
};

enum class faultaccess { read = 0, write = 1, execute = 8 };

struct fault {
  faultcode code;
  uintptr_t instruction;
  faultaccess access;  // this and the address: for an access violation
  uintptr_t address;
};

// The registers with which the faulting thread goes on.
struct resumption {
  uintptr_t instruction;
  uintptr_t stack;
};

messagetext describe(const fault& met);

// For the handler. If the fault is the library's, changes `thread` so that the faulting instruction
// seems to have called a function that throws. So nothing unwinds through the system's frames. A
// fault in a function of the C library that the library has called is the library's too; the call
// into that function then seems to have gone to the one that throws.
bool translateseh(const fault& met, resumption& thread);

// Each system supplies these two.

// Called once. The library stays loaded from then on.
void installfaulthandler();

bool isowncode(uintptr_t address);

// Whether an address lies in the code of the C library, whose memset, memcpy and memmove the
// library calls.
bool iscruntimecode(uintptr_t address);

}  // namespace tempera
