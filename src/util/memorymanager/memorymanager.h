#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/checks.h"
#include "util/bytes.h"
#include "util/intrusivelist.h"
#include "util/memorymanager/alignedblock.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/observer.h"

namespace tempera {

// The arena most recently made or grown, for the text of an access violation.
inline std::span<const std::byte> arenabounds;

// An arena in which blocks are placed one after the other. When the next one does not fit, the
// blocks slide down to close the holes, and if that is not enough the arena grows.
class memorymanager : public observable {
 public:
  explicit memorymanager(int32_t capacity);
  virtual ~memorymanager() { releaseall(); }

  // An array whose elements are not cleared. Every other array of this manager may move.
  template <class T>
  allocatedmemory<T> allocatearray(int64_t count) {
    assert(count >= 0);
    const uint64_t size = std::min(uint64_t(count), largestblock + 1) * sizeof(T);
    return allocatedmemory<T>(allocate(size, alignof(T)));
  }

  template <class T>
  allocatedmemory<T> allocatearray(int64_t count, T value) {
    auto array = allocatearray<T>(count);
    fillelements(array.span(), value);
    return array;
  }

  // A copy of elements that lie outside every pool.
  template <class T>
  allocatedmemory<T> copyarray(std::span<const T> source) {
    auto array = allocatearray<T>(std::ssize(source));
    copyelements(source, array.data());
    return array;
  }

  // The same, and null for a null Java array.
  template <class T>
  allocatedmemory<T> copyarray(const optionalspan<T>& source) {
    return source ? copyarray(*source) : allocatedmemory<T>();
  }

  uint32_t capacity() const { return capacity_; }

  // Lets go of the arena and of every array, which keeps no elements. Whatever refers to the
  // manager may go on doing so, but it allocates nothing from then on.
  void release();

  // Raises IllegalStateException once the manager is released.
  void requireunreleased() const;

  // For tests: every allocation moves the arena, so that a stale pointer is a use after free.
  static inline bool restless = false;

 protected:
  // The chance to free blocks, given once in an allocation before the arena grows.
  virtual void lowmemory() {}

 private:
  memoryblock* allocate(uint64_t size, uint32_t alignment);
  uint64_t findroom(uint64_t size, uint32_t alignment);
  uint64_t used() const;
  uint64_t nextoffset(uint32_t alignment) const;
  void compact();
  void grow(uint64_t newcapacity);
  void adopt(alignedblock arena, uint32_t capacity);
  void releaseall();

  alignedblock arena_;
  uint32_t capacity_ = 0;
  intrusivelist<memoryblock> blocks_;  // in address order
  bool inlowmemory_ = false;
  bool released_ = false;
};

}  // namespace tempera
