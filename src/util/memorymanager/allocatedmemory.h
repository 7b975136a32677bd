#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "util/bytes.h"
#include "util/intrusivelist.h"

namespace tempera {

// Bytes held in the blocks of all managers.
inline uint32_t allocatedbytes = 0;

class blockhandle;

// One block of an arena. It lives as long as it has a handle, even after its arena has gone.
struct memoryblock : listnode {
  memoryblock(std::byte* address, uint32_t length, uint32_t boundary);
  ~memoryblock();

  // Records a new address in the block and in its handles.
  void setdata(std::byte* address);
  void shrink(uint32_t newlength);

  std::byte* data;  // null once the arena has gone
  uint32_t size;
  uint32_t alignment;
  intrusivelist<blockhandle> handles;
};

// A share of a block. Copies share the block, and the last handle to let go frees it.
class blockhandle : public listnode {
 public:
  blockhandle() = default;
  explicit blockhandle(memoryblock* block) { attach(block); }
  blockhandle(const blockhandle& other) { attach(other.block_); }
  blockhandle& operator=(const blockhandle& other) {
    if (this != &other && block_ != other.block_) {
      release();
      attach(other.block_);
    }
    return *this;
  }
  ~blockhandle() { release(); }

  void release() {
    if (block_ != nullptr) detach();
  }

  // Whether there is no block; an array of no elements has one.
  bool isnull() const { return block_ == nullptr; }

  // Whether the block's pool has been destroyed, which leaves it with no elements.
  bool isdetached() const { return block_ != nullptr && data_ == nullptr; }

  // Whether another handle shares the block.
  bool isshared() const {
    return block_ != nullptr && &block_->handles.first() != &block_->handles.last();
  }

 protected:
  std::byte* data_ = nullptr;
  memoryblock* block_ = nullptr;

 private:
  friend memoryblock;

  void attach(memoryblock* block) {
    block_ = block;
    if (block == nullptr) return;
    data_ = block->data;
    block->handles.append(*this);
  }
  void detach();
};

// An array in a memorymanager; assignment shares it.
//
// The elements move at any allocation from a pool and at any call into Java (a texture lookup is
// one). Indexing the handle is always right. A pointer, reference or span is right only until
// then, so take one for a single statement, or for a loop that does neither.
template <class T>
class allocatedmemory : public blockhandle {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  using blockhandle::blockhandle;

  int count() const { return isnull() ? 0 : int(block_->size / sizeof(T)); }
  T* data() const { return reinterpret_cast<T*>(data_); }
  std::span<T> span() const { return {data(), size_t(count())}; }
  T& operator[](int index) const {
    assert(index >= 0 && index < count());
    return data()[index];
  }

  // Copies the first `elements` elements of `source`, or becomes null if that is null.
  void copyfrom(int elements, const allocatedmemory& source) {
    assert(source.isnull() || (elements <= count() && elements <= source.count()));
    if (source.isnull()) {
      release();
    } else if (block_ != source.block_) {
      copyelements(std::span<const T>(source.data(), size_t(elements)), data());
    }
  }

  // Shortens the array in place, for every handle on it.
  void shrink(int elements) { block_->shrink(uint32_t(elements * sizeof(T))); }
};

}  // namespace tempera
