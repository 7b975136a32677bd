#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "util/bytes.h"

// Processor faults that neither the compiler nor a sanitizer sees coming.
namespace tempera::faults {

inline constexpr uintptr_t nowhere = 0xAB0;

inline volatile uintptr_t badaddress = nowhere;
inline volatile int zero = 0;
inline volatile size_t length = 1;  // unknown to the compiler, which so calls the C library
inline char scratch[16];

[[gnu::no_sanitize("undefined")]] inline void divide() { zero = 7 / zero; }
inline void read() { zero = *reinterpret_cast<volatile int*>(badaddress); }
inline void write() { *reinterpret_cast<volatile int*>(badaddress) = 1; }
inline void execute() { reinterpret_cast<void (*)()>(badaddress)(); }
inline void illegal() { asm volatile("ud2"); }
// Faults in the C library. Out of line, so that the call into them is one that an exception may
// leave (see platform/callsite.h).
[[gnu::noinline]] inline void fill() {
  std::memset(reinterpret_cast<void*>(badaddress), 0, length);
}
[[gnu::noinline]] inline void copy() {
  std::memcpy(scratch, reinterpret_cast<const void*>(badaddress), length);
}
[[gnu::noinline]] inline void raiseifempty(const std::string& text) {
  if (length == 0) throw std::length_error(text);
}
// A fill as the library makes one, which jumps into memset, between calls that may raise and
// so release what is held.
[[gnu::noinline]] inline void fillwhileholding() {
  const std::string held(40, 'x');
  raiseifempty(held);
  fillbytes(reinterpret_cast<void*>(badaddress), 0, length);
  raiseifempty(held);
}

}  // namespace tempera::faults
