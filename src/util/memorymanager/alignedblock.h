#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace tempera {

// No block is larger than Java can count, whatever the width of a pointer.
inline constexpr uint64_t largestblock = INT32_MAX;

inline constexpr std::align_val_t blockalignment{128};

struct freealigned {
  void operator()(void* block) const { operator delete(block, blockalignment); }
};

// Uninitialised bytes on the free store, aligned for any vector and to a cache line.
using alignedblock = std::unique_ptr<std::byte, freealigned>;

// Null when the bytes cannot be had.
inline alignedblock allocatealigned(uint64_t size) {
  if (size > largestblock) return nullptr;
  return alignedblock(
      static_cast<std::byte*>(operator new(size_t(size), blockalignment, std::nothrow)));
}

}  // namespace tempera
