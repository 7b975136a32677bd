#include "runtime/binding.h"

#include <gtest/gtest.h>

namespace tempera {

// Ages a slot as if it had held and lost that many objects.
struct bindingtabletest {
  static void age(jlong id, uint32_t generations) {
    bindingtable::slots_[uint32_t(uint64_t(id))].generation += generations;
  }
};

namespace {

struct object : bindingbase {};

TEST(BindingTable, NeverGivesASlotTheIdsOfItsFirstObjectsAgain) {
  const bindingtable::kind kind = bindingtable::kindof<object>();
  object first;
  object later;
  const jlong id = bindingtable::add(&first, kind);
  bindingtable::remove(id);
  // The slot, free at generation g + 1, is aged to the last free generation before coming round:
  // one more object can live in it, then it is retired.
  const uint32_t generation = uint32_t(uint64_t(id) >> 32);
  bindingtabletest::age(id, UINT32_MAX - 2 - generation);
  const jlong last = bindingtable::add(&first, kind);
  EXPECT_EQ(uint32_t(uint64_t(last)), uint32_t(uint64_t(id)));  // the same slot
  EXPECT_EQ(uint32_t(uint64_t(last) >> 32), UINT32_MAX);
  bindingtable::remove(last);
  const jlong next = bindingtable::add(&later, kind);
  EXPECT_NE(uint32_t(uint64_t(next)), uint32_t(uint64_t(id)));
  EXPECT_THROW(bindingtable::find(id, kind, "object"), IllegalStateException);
  EXPECT_THROW(bindingtable::find(last, kind, "object"), IllegalStateException);
  EXPECT_EQ(bindingtable::find(next, kind, "object"), &later);
  bindingtable::remove(next);
}

}  // namespace
}  // namespace tempera
