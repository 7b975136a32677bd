#pragma once

#include <cstddef>
#include <span>

namespace tempera {

// Zeroed pages between two that fault when they are touched.
class guardedpages {
 public:
  explicit guardedpages(size_t leastsize);
  guardedpages(const guardedpages&) = delete;
  guardedpages& operator=(const guardedpages&) = delete;
  ~guardedpages();

  std::span<std::byte> usable() const { return usable_; }

 private:
  std::span<std::byte> usable_;
};

enum class guardedside { front, back };

// Zeroed elements that touch a guard page, so that any build faults on an overrun on that side.
template <class T>
class guardedbuffer : private guardedpages, public std::span<T> {
 public:
  explicit guardedbuffer(size_t count, guardedside side = guardedside::back)
      : guardedpages(count * sizeof(T)), std::span<T>(place(usable(), count, side), count) {}

 private:
  static T* place(std::span<std::byte> pages, size_t count, guardedside side) {
    const size_t offset = side == guardedside::front ? 0 : pages.size() - count * sizeof(T);
    return reinterpret_cast<T*>(pages.data() + offset);
  }
};

}  // namespace tempera
