#pragma once

#include <cstdint>

// Processor faults that neither the compiler nor a sanitizer sees coming.
namespace tempera::faults {

inline constexpr uintptr_t nowhere = 0xAB0;

inline volatile uintptr_t badaddress = nowhere;
inline volatile int zero = 0;

[[gnu::no_sanitize("undefined")]] inline void divide() { zero = 7 / zero; }
inline void read() { zero = *reinterpret_cast<volatile int*>(badaddress); }
inline void write() { *reinterpret_cast<volatile int*>(badaddress) = 1; }
inline void execute() { reinterpret_cast<void (*)()>(badaddress)(); }
inline void illegal() { asm volatile("ud2"); }

}  // namespace tempera::faults
