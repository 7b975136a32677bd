/*
 * Checks that arrays keep their contents while the manager moves and grows its arena, that handles
 * share a block and outlive their manager, and when the manager asks its client for memory or
 * grows. `allocatedbytes` is shared by all managers, so tests that use it compare it with its
 * value at their start. A last test lays out a group table in such an arena.
 */
#include "util/memorymanager/memorymanager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "util/memorymanager/grouptable.h"
#include "util/memorymanager/poison.h"
#include "util/memorymanager/scalararray.h"

namespace tempera {
namespace {

// Counts the requests for memory, then lets the test free some. Its member `release` hides the
// function of that name in the base.
struct watchedmanager : memorymanager {
  using memorymanager::memorymanager;
  void lowmemory() override {
    ++asked;
    release();
  }

  int asked = 0;
  std::function<void()> release = [] {};
};

TEST(MemoryManager, ArraysKeepTheirContentsThroughCompactionAndGrowth) {
  struct alignas(16) wide {
    uint8_t value;
  };
  const uint32_t before = allocatedbytes;
  memorymanager manager(0);
  std::vector<allocatedmemory<uint8_t>> bytes(16);
  std::vector<allocatedmemory<wide>> wides(16);
  std::mt19937 random(1);
  for (int step = 0; step < 2000; ++step) {
    // Each array is filled with the number of its slot, so a block that was moved wrongly or
    // overlapped by another shows a foreign value.
    const uint8_t slot = random() % 16;
    if (step % 2 == 0) {
      bytes[slot] = manager.allocatearray<uint8_t>(random() % 300, slot);
    } else {
      wides[slot] = manager.allocatearray<wide>(random() % 20, {slot});
      wides[slot].shrink(wides[slot].count() / 2);
    }
    uint32_t held = 0;
    for (int i = 0; i < 16; ++i) {
      held += bytes[i].count() + 16 * wides[i].count();
      ASSERT_EQ(reinterpret_cast<uintptr_t>(wides[i].data()) % 16, 0U);
      for (const uint8_t value : bytes[i].span()) ASSERT_EQ(value, i);
      for (const wide& element : wides[i].span()) ASSERT_EQ(element.value, i);
    }
    ASSERT_EQ(allocatedbytes - before, held);
  }
  // After a step at most 16 * 299 + 16 * 9 * 16 = 7088 bytes are held, while all steps together
  // ask for some 300000.
  EXPECT_LT(manager.capacity(), 12000U) << "holes are reused";
}

TEST(MemoryManager, ABlockGoesWithItsLastHandleOrItsManager) {
  const uint32_t before = allocatedbytes;
  std::optional<memorymanager> manager(100);
  auto first = manager->allocatearray<int32_t>(3, 7);
  auto second = first;
  first.release();
  ASSERT_EQ(second.count(), 3);
  EXPECT_EQ(second[2], 7);
  first = manager->allocatearray<int32_t>(0);
  EXPECT_FALSE(first.isnull());
  second = first;
  EXPECT_EQ(allocatedbytes, before);

  second = manager->allocatearray<int32_t>(5);
  manager.reset();
  EXPECT_TRUE(second.isdetached());
  EXPECT_EQ(second.count(), 0);
  // The handle has outlived its manager: releasing it must still work, and its 20 bytes must come
  // off the count just once in all.
  second.release();
  EXPECT_EQ(allocatedbytes, before);
}

TEST(MemoryManager, AReleasedManagerLeavesEmptyArraysAndAllocatesNothing) {
  const uint32_t before = allocatedbytes;
  memorymanager manager(100);
  auto kept = manager.allocatearray<int32_t>(3, 7);
  const auto shared = kept;
  manager.release();
  EXPECT_TRUE(shared.isdetached());
  EXPECT_EQ(shared.count(), 0);
  EXPECT_EQ(shared.data(), nullptr);
  EXPECT_EQ(allocatedbytes, before);
  EXPECT_THROW(manager.allocatearray<int32_t>(1), IllegalStateException);
  kept.release();
  EXPECT_EQ(allocatedbytes, before);
}

TEST(MemoryManager, AsksOnceAndGrowsByTenthsUnlessThereIsAmpleRoom) {
  if (redzone != 0) GTEST_SKIP() << "red zones shift every size";
  struct row {
    int capacity, freed, wanted;
    uint32_t capacityafter;
  };
  // The first two arrays fill the manager, so the third must ask. 100 grows by a tenth to 110, or
  // by all 33 missing bytes if that is more. With 1 byte wanted, 307199 freed bytes still bring
  // growth and 307200 do not; 307201 wanted do not fit in those, so it grows after all.
  for (const auto& [capacity, freed, wanted, capacityafter] :
       {row{100, 0, 1, 110}, row{100, 0, 33, 133}, row{3, 0, 9, 12}, row{100, 100, 1, 110},
        row{400000, 307199, 1, 440000}, row{400000, 307200, 1, 400000},
        row{400000, 307200, 307201, 440000}}) {
    watchedmanager manager(capacity);
    auto cache = manager.allocatearray<uint8_t>(freed);
    const auto kept = manager.allocatearray<uint8_t>(capacity - freed);
    manager.release = [&] { cache.release(); };
    manager.allocatearray<uint8_t>(wanted);
    EXPECT_EQ(manager.asked, 1);
    EXPECT_EQ(manager.capacity(), capacityafter) << capacity << " " << freed << " " << wanted;
  }
}

TEST(MemoryManager, TheClientMayAllocateWhileItIsAskedToRelease) {
  watchedmanager manager(64);
  allocatedmemory<uint8_t> inner;
  manager.release = [&] { inner = manager.allocatearray<uint8_t>(1000, 1); };
  // The callback changes the arena in the middle of this request, which must not rely on the room
  // it saw before. Neither block may overwrite the other: 1 + 1 + 2 + 2 = 6.
  const auto outer = manager.allocatearray<uint8_t>(500, 2);
  EXPECT_EQ(manager.asked, 1);
  EXPECT_EQ(inner[0] + inner[999] + outer[0] + outer[499], 6);
}

TEST(MemoryManager, SizesThatCannotBeHadAreRefusedAndChangeNothing) {
  EXPECT_THROW(memorymanager(-1), IllegalArgumentException);
  EXPECT_THROW(memorymanager(INT32_MAX), OutOfMemory);
  memorymanager manager(1000);
  const auto kept = manager.allocatearray<int32_t>(10, 5);
  // Times 4 bytes, the first two wrap to 0 and 4 in 32 bits, and the last to 0 in 64, so a product
  // taken unchecked would look small.
  for (const int64_t count : {int64_t(1) << 30, (int64_t(1) << 30) + 1, int64_t(1) << 62}) {
    EXPECT_THROW(manager.allocatearray<int32_t>(count), OutOfMemory);
    EXPECT_THROW(scalararray<int32_t>{count}, OutOfMemory);
  }
  EXPECT_EQ(manager.capacity(), 1000U);
  EXPECT_EQ(kept[9], 5);
}

#ifdef TEMPERA_POISON
TEST(MemoryManager, TheSanitizerSeesTheBlocksInAnArena) {
  memorymanager manager(1000);
  const auto first = manager.allocatearray<uint8_t>(16);
  const auto second = manager.allocatearray<uint8_t>(5);
  EXPECT_FALSE(__asan_address_is_poisoned(first.data() + 15));
  EXPECT_TRUE(__asan_address_is_poisoned(first.data() + 16));
  EXPECT_TRUE(__asan_address_is_poisoned(second.data() + 5));
}
#endif

TEST(GroupTable, GroupsFollowOneAnother) {
  memorymanager manager(0);
  const grouptable table(std::vector{2, 0, 3}, manager);
  EXPECT_EQ(table.items.count(), 5);
  EXPECT_TRUE(table.itemsof(1).empty());
  // Group 2 starts after the 2 + 0 items of the groups before it, and the empty group takes no
  // room.
  EXPECT_EQ(table.itemsof(2).data(), &table.items[2]);
  EXPECT_EQ(table.itemsof(2).size(), 3U);
}

}  // namespace
}  // namespace tempera
