#include "platform/fault.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "platform/faulthandler.h"
#include "runtime/guard.h"
#include "support/faults.h"
#include "util/memorymanager/memorymanager.h"

namespace tempera {
namespace {

// An address of four digits, as the text of an access violation has it.
std::string padded(const char* digits) {
  return "0x" + std::string(2 * sizeof(void*) - 4, '0') + digits;
}

TEST(fault, everycodehasitstext) {
  const std::pair<uint32_t, const char*> runs[] = {
      {0x80000001, "GUARD_PAGE DATATYPE_MISALIGNMENT BREAKPOINT SINGLE_STEP"},
      {0xC0000006, "IN_PAGE_ERROR"},
      {0xC0000008, "INVALID_HANDLE"},
      {0xC000001D, "ILLEGAL_INSTRUCTION"},
      {0xC0000025, "NONCONTINUABLE_EXCEPTION INVALID_DISPOSITION"},
      {0xC000008C,
       "ARRAY_BOUNDS_EXCEEDED FLT_DENORMAL_OPERAND FLT_DIVIDE_BY_ZERO FLT_INEXACT_RESULT "
       "FLT_INVALID_OPERATION FLT_OVERFLOW FLT_STACK_CHECK FLT_UNDERFLOW INT_DIVIDE_BY_ZERO "
       "INT_OVERFLOW PRIV_INSTRUCTION"},
      {0xC00000FD, "STACK_OVERFLOW"}};
  const auto textof = [](uint32_t code) { return describe({faultcode(code), 0, {}, 0}); };
  for (auto [code, names] : runs) {
    std::istringstream words(names);
    for (std::string name; words >> name;) EXPECT_EQ(textof(code++).data(), "EXCEPTION_" + name);
    EXPECT_STREQ(textof(code).data(), "Unknown system exception");
  }
}

TEST(fault, anaccessviolationnamesitsaddressesandthearena) {
  arenabounds = {reinterpret_cast<const std::byte*>(0xA000), 0x1F00};
  EXPECT_EQ(describe({faultcode::accessviolation, 0xC0DE, faultaccess::write, 0xBAD0}).data(),
            "EXCEPTION_ACCESS_VIOLATION (" + padded("C0DE") + ", 1, " + padded("BAD0") + ", " +
                padded("A000") + ", " + padded("BF00") + ")");
}

TEST(fault, onlyowncodeundertheguardistaken) {
  installtranslator();
  const auto taken = [](uintptr_t instruction) {
    uintptr_t stack[2]{};
    resumption thread{instruction, uintptr_t(&stack[1])};
    return translateseh({faultcode::intdivide, instruction, {}, 0}, thread);
  };
  const auto own = uintptr_t(&installtranslator);
  const auto foreign = std::make_unique<int>();
  EXPECT_FALSE(taken(own));
  const javacall call(nullptr);
  EXPECT_TRUE(taken(own));
  EXPECT_FALSE(taken(uintptr_t(foreign.get())));
}

#ifndef __clang__  // which cannot unwind from a fault

// Faults with something to release both in the faulting frame and in this one.
template <void (&Fault)()>
std::string messageof() {
  const auto held = std::make_shared<int>();
  const javacall call(nullptr);
  try {
    [copy = held]() __attribute__((noinline)) {
      const std::shared_ptr<int> inner = copy;
      Fault();
    }
    ();
  } catch (const RuntimeException& failure) {
    EXPECT_EQ(held.use_count(), 1);
    return failure.message();
  }
  return "no fault";
}

TEST(fault, faultsunwindandreleasewhatisheld) {
  installtranslator();
  const auto violation = [](const std::string& access) { return access + padded("0AB0"); };
  for (int round = 0; round < 2; round++) {
    EXPECT_EQ(messageof<faults::divide>(), "EXCEPTION_INT_DIVIDE_BY_ZERO");
    EXPECT_EQ(messageof<faults::illegal>(), "EXCEPTION_ILLEGAL_INSTRUCTION");
    EXPECT_PRED_FORMAT2(testing::IsSubstring, violation(", 0, "), messageof<faults::read>());
    EXPECT_PRED_FORMAT2(testing::IsSubstring, violation(", 1, "), messageof<faults::write>());
    EXPECT_PRED_FORMAT2(testing::IsSubstring, violation(", 8, "), messageof<faults::execute>());
  }
}

#endif

}  // namespace
}  // namespace tempera
