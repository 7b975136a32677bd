#include "platform/callsite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/fault.h"
#include "platform/faulthandler.h"
#include "runtime/guard.h"

namespace tempera {
namespace {

#ifndef __SEH__  // whose tables are not read

[[gnu::noinline]] uintptr_t returnaddress() {
  asm volatile("");
  return uintptr_t(__builtin_return_address(0));
}

// Each returns the address to which a call in it returns, with something to release around it.

[[gnu::noinline]] uintptr_t fromacallthatmayraise() {
  const std::string held(40, 'x');
  const uintptr_t address = returnaddress();
  asm volatile("" ::"r"(held.data()));
  return address;
}

[[gnu::noinline]] uintptr_t fromafunctionthatraisesnothing() noexcept {
  const std::string held(40, 'x');
  const uintptr_t address = returnaddress();
  asm volatile("" ::"r"(held.data()));
  return address;
}

[[gnu::noinline]] uintptr_t withnothingtorelease() {
  const uintptr_t address = returnaddress();
  asm volatile("");
  return address;
}

TEST(callsite, onlyalistedcallorafunctionwithnotablemayraise) {
  EXPECT_TRUE(canthrowfrom(fromacallthatmayraise()));
  EXPECT_TRUE(canthrowfrom(withnothingtorelease()));
  EXPECT_FALSE(canthrowfrom(fromafunctionthatraisesnothing()));
}

// A fault in the C library is taken only when this library has called it, at a call from which an
// exception can leave, and under the guard.
TEST(callsite, afaultinthecruntimeistakenfromalistedcallofthelibrary) {
  installtranslator();
  void* (*volatile fill)(void*, int, size_t) = &std::memset;
  const auto taken = [&](uintptr_t returnaddress) {
    uintptr_t stack[2]{returnaddress, 0};
    resumption thread{uintptr_t(fill), uintptr_t(&stack[0])};
    const fault met{faultcode::accessviolation, uintptr_t(fill), faultaccess::write, 0xAB0};
    return translateseh(met, thread);
  };
  ASSERT_TRUE(iscruntimecode(uintptr_t(fill)));
  EXPECT_FALSE(taken(fromacallthatmayraise()));  // outside the guard
  const javacall call(nullptr);
  EXPECT_TRUE(taken(fromacallthatmayraise()));
  EXPECT_FALSE(taken(fromafunctionthatraisesnothing()));
  EXPECT_FALSE(taken(uintptr_t(fill)));  // called by the C library itself
}

#endif

}  // namespace
}  // namespace tempera
