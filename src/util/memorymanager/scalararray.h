/*
 * Owns a block of elements that stays put when the array object moves, since moving only swaps
 * pointer and count.
 */
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "runtime/exception.h"
#include "util/bytes.h"
#include "util/memorymanager/alignedblock.h"

namespace tempera {

// A fixed number of value-initialised elements outside any arena. They never move.
template <class T>
class scalararray {
 public:
  scalararray() = default;
  explicit scalararray(int64_t count) {
    assert(count >= 0);
    // The count is checked before it is multiplied. One that is too large leaves the block null,
    // just as a failed allocation does, so both end in OutOfMemory.
    if (uint64_t(count) <= largestblock) block_ = allocatealigned(uint64_t(count) * sizeof(T));
    if (!block_) throw OutOfMemory({"native(SIA)"});
    count_ = int(count);
    valueconstruct(data(), size_t(count_));
  }
  scalararray(scalararray&& other) noexcept { *this = std::move(other); }
  // The source receives this array's former elements and destroys them when it dies itself.
  scalararray& operator=(scalararray&& other) noexcept {
    std::swap(block_, other.block_);
    std::swap(count_, other.count_);
    return *this;
  }
  ~scalararray() { std::destroy_n(data(), count_); }

  int count() const { return count_; }
  T* data() const { return reinterpret_cast<T*>(block_.get()); }
  std::span<T> span() const { return {data(), size_t(count_)}; }
  T& operator[](int index) const {
    assert(index >= 0 && index < count_);
    return data()[index];
  }

 private:
  alignedblock block_;
  int count_ = 0;
};

}  // namespace tempera
