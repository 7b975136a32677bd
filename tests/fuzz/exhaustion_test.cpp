#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "client.h"

namespace tempera::fuzz {
namespace {

// The start of what each kind of refusal raises.
std::string documented(const call& creator, memorykind refused) {
  if (creator.name == "k.ya") return "java/lang/OutOfMemoryError: native(SIA)";
  switch (refused) {
    case memorykind::ordinary:
      return "java/lang/RuntimeException: System exception occured";
    case memorykind::aligned:
      return "java/lang/OutOfMemoryError: native(";
    default:
      return "java/lang/OutOfMemoryError: Java heap space";
  }
}

// What a call raises when it gets so many blocks, and what it was refused. That it binds nothing
// and leaks nothing is checked by the session.
std::pair<std::string, memorykind> starve(const call& creator, uint32_t seed, int64_t blocks) {
  std::array<char, 300> text{};  // a string would count as a leak
  memorykind refused = memorykind::none;
  {
    client::session session;
    const auto result =
        session.perform(creator, {.seed = seed, .restless = true, .blocks = blocks});
    refused = result.refused;
    if (const object* raised = result.exception.get()) {
      std::snprintf(text.data(), text.size(), "%s: %s", raised->type.c_str(), raised->text.c_str());
    }
  }
  return {text.data(), refused};
}

TEST(exhaustion, each_allocation_of_each_create_method_may_fail) {
  for (const call& creator : calls()) {
    if (!creator.creator) continue;
    int created = 0;
    for (uint32_t seed = 0; created < 3; ++seed) {
      ASSERT_LT(seed, 20U) << creator.name << " never succeeds";
      for (int64_t blocks = 0;; ++blocks) {
        const auto [raised, refused] = starve(creator, seed, blocks);
        if (refused == memorykind::none) {
          created += int(raised.empty() && blocks > 0);
          break;
        }
        EXPECT_TRUE(raised.starts_with(documented(creator, refused)))
            << creator.name << " with " << blocks << " blocks raises \"" << raised << '"';
      }
    }
  }
}

}  // namespace
}  // namespace tempera::fuzz
