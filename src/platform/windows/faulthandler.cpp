/*
 * Offers exceptions raised in the process to `translateseh`, which may have the thread resume at
 * another instruction and stack. `installfaulthandler` first records where this library and the C
 * library lie, then registers `handle`. `isowncode` and `iscruntimecode` test addresses against
 * those ranges, and answer false for every address while the sizes are 0.
 */
#include "platform/faulthandler.h"

#include <windows.h>

#include <cstring>

namespace tempera {
namespace {

#ifdef _WIN64
constexpr auto instructionregister = &CONTEXT::Rip;
constexpr auto stackregister = &CONTEXT::Rsp;
#else
constexpr auto instructionregister = &CONTEXT::Eip;
constexpr auto stackregister = &CONTEXT::Esp;
#endif

uintptr_t imagestart = 0;
uintptr_t imagesize = 0;
uintptr_t cruntimestart = 0;
uintptr_t cruntimesize = 0;

uintptr_t sizeofimage(HMODULE module) {
  // A module's handle is the address its image is loaded at, so its headers can be read there.
  const uintptr_t headers =
      uintptr_t(module) + reinterpret_cast<IMAGE_DOS_HEADER*>(module)->e_lfanew;
  return reinterpret_cast<IMAGE_NT_HEADERS*>(headers)->OptionalHeader.SizeOfImage;
}

// Where a jump through the import table, which the linker puts in this library, leads.
uintptr_t pastimport(uintptr_t code) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(code);
  if (bytes[0] != 0xFF || bytes[1] != 0x25) return code;
  int32_t operand = 0;
  // Copied, since the operand lies two bytes into the jump and may be unaligned.
  std::memcpy(&operand, bytes + 2, sizeof(operand));
#ifdef _WIN64
  // With code at 0x1000 and an operand of 0x20, the slot is at 0x1026.
  const uintptr_t slot = code + 6 + intptr_t(operand);  // relative to the next instruction
#else
  const auto slot = uintptr_t(uint32_t(operand));
#endif
  return *reinterpret_cast<const uintptr_t*>(slot);
}

// The module that holds memset, as this library calls it, is the C library.
void findcruntime() {
  void* (*volatile fill)(void*, int, size_t) = &std::memset;
  uintptr_t code = reinterpret_cast<uintptr_t>(fill);
  // Needs this library's range, so `installfaulthandler` sets that first.
  if (isowncode(code)) code = pastimport(code);
  HMODULE module = nullptr;
  // Pinning keeps the module loaded, so the recorded range stays valid. If memset is linked into
  // this library, the range stays empty.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                          reinterpret_cast<LPCWSTR>(code), &module) ||
      uintptr_t(module) == imagestart) {
    return;
  }
  cruntimestart = uintptr_t(module);
  cruntimesize = sizeofimage(module);
}

LONG CALLBACK handle(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  CONTEXT& registers = *pointers->ContextRecord;
  const fault met{faultcode(record.ExceptionCode), uintptr_t(record.ExceptionAddress),
                  faultaccess(record.ExceptionInformation[0]), record.ExceptionInformation[1]};
  resumption thread{registers.*instructionregister, registers.*stackregister};
  // The context is still unchanged here, for the next handler to see.
  if (!translateseh(met, thread)) return EXCEPTION_CONTINUE_SEARCH;
  registers.*instructionregister = thread.instruction;
  registers.*stackregister = thread.stack;
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

void installfaulthandler() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                          reinterpret_cast<LPCWSTR>(&imagestart), &self)) {
    return;
  }
  imagestart = uintptr_t(self);
  imagesize = sizeofimage(self);
  findcruntime();
  // Comes last, so that `handle` cannot run before the ranges are set.
  AddVectoredExceptionHandler(TRUE, handle);
}

// An address below the start wraps to a huge value, so one comparison checks both ends.
bool isowncode(uintptr_t address) { return address - imagestart < imagesize; }

bool iscruntimecode(uintptr_t address) { return address - cruntimestart < cruntimesize; }

}  // namespace tempera
