#include "platform/faulthandler.h"

#include <windows.h>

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

LONG CALLBACK handle(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  CONTEXT& registers = *pointers->ContextRecord;
  const fault met{faultcode(record.ExceptionCode), uintptr_t(record.ExceptionAddress),
                  faultaccess(record.ExceptionInformation[0]), record.ExceptionInformation[1]};
  resumption thread{registers.*instructionregister, registers.*stackregister};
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
  const uintptr_t headers = imagestart + reinterpret_cast<IMAGE_DOS_HEADER*>(self)->e_lfanew;
  imagesize = reinterpret_cast<IMAGE_NT_HEADERS*>(headers)->OptionalHeader.SizeOfImage;
  AddVectoredExceptionHandler(TRUE, handle);
}

bool isowncode(uintptr_t address) { return address - imagestart < imagesize; }

}  // namespace tempera
