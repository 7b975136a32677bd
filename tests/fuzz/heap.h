#pragma once

#include <cstdint>
#include <utility>

// The program's operator new: it counts blocks, and refuses the library memory on demand.
namespace tempera::fuzz {

// Each has its own exception.
enum class memorykind { none, ordinary, aligned, java };

// The memory that one call of the library may have.
struct ration {
  static constexpr int64_t plenty = INT64_MAX;

  // Whether the call gets one more block. One that is very large it never gets, which is quick.
  bool grant(memorykind kind, uint64_t bytes);

  int64_t blocks = plenty;
  uint64_t asked = 0;                     // bytes
  memorykind refused = memorykind::none;  // the last time
};

// Charges allocations to a ration for a scope. Null is for the test's own, which never fail.
class charging {
 public:
  explicit charging(ration* account) : outer_(std::exchange(current, account)) {}
  charging(const charging&) = delete;
  charging& operator=(const charging&) = delete;
  ~charging() { current = outer_; }

  static inline thread_local ration* current = nullptr;

 private:
  ration* outer_;
};

// Allocated less freed by this thread.
inline thread_local int64_t liveblocks = 0;

}  // namespace tempera::fuzz
