#include <gtest/gtest.h>

#include "util/memorymanager/memorymanager.h"
#include "util/memorymanager/poison.h"

namespace tempera {
namespace {

// Under AddressSanitizer every allocation moves the arena, so any pointer kept across one is found.
struct restlesspools : testing::Environment {
  void SetUp() override { memorymanager::restless = redzone != 0; }
};

[[maybe_unused]] const auto* const registered =
    testing::AddGlobalTestEnvironment(new restlesspools);

}  // namespace
}  // namespace tempera
