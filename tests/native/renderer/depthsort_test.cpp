/*
 * Items go in with a depth and a priority between begin(), which lays out the buckets for a depth
 * range, and bydepth() or bypriority(), which return them farthest first or layer by layer. One
 * sorter is begun again and again, so nothing may leak from one draw into the next. The tests
 * cover the edges of the range, crowded buckets and depths beyond 32 bits, and insert() reports
 * whether it took the item.
 */
#include "renderer/depthsort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <span>
#include <vector>

namespace tempera {
namespace {

using items = std::vector<int>;

items itemsof(std::span<const depthsort::entry> entries) {
  items result;
  for (const auto& each : entries) result.push_back(each.item);
  return result;
}

TEST(depthsort, goesfartonearandkeepstheorderwithinabucket) {
  depthsort sort(8);
  for (int draw = 0; draw < 2; ++draw) {
    sort.begin({100, 200});
    int item = 0;
    // A bucket is the distance from the nearest depth, cut towards zero: 150.1 and 150.9 share
    // bucket 50, and 99.5 still falls into bucket 0 along with 100. The last bucket is 101, so 99
    // and 202 are one step too far on either side.
    for (const float depth : {150.1F, 100.0F, 200.0F, 150.9F, 99.5F, 151.0F, 201.9F}) {
      EXPECT_TRUE(sort.insert(item++, depth, 0));
    }
    for (const float depth : {99.0F, 202.0F, 1e30F, NAN}) EXPECT_FALSE(sort.insert(7, depth, 0));
    EXPECT_EQ(itemsof(sort.bydepth()), (items{6, 2, 5, 0, 3, 1, 4}));
  }
}

TEST(depthsort, holdsatitsendsadepththatroundspastthem) {
  depthsort sort(8);
  sort.begin({100, 200}, true);
  int item = 0;
  // With the second argument true, depths past the ends go into bucket 0 or 101 instead of being
  // refused. Only NAN, which has no side, is still left out.
  for (const float depth : {150.0F, 202.5F, 99.0F, 1e30F, -INFINITY, 201.9F}) {
    EXPECT_TRUE(sort.insert(item++, depth, 0)) << depth;
  }
  EXPECT_FALSE(sort.insert(item, NAN, 0));
  const auto sorted = sort.bydepth();
  EXPECT_EQ(itemsof(sorted), (items{1, 3, 5, 0, 2, 4}));
  std::vector<int> buckets;
  for (const auto& each : sorted) buckets.push_back(each.bucket);
  EXPECT_EQ(buckets, (std::vector<int>{101, 101, 101, 50, 0, 0}));

  // Only for the layout that asked for it.
  sort.begin({100, 200});
  EXPECT_FALSE(sort.insert(0, 202.5F, 0));
  EXPECT_FALSE(sort.insert(0, 99.0F, 0));
}

TEST(depthsort, widensitsbucketsforalongrange) {
  const struct {
    float range;
    int buckets;
    float width;
  } cases[] = {{0, 2, 1},       {2198, 2200, 1}, {2199, 1101, 2},
               {4095, 2049, 2}, {4096, 1026, 4}, {1000000, 1955, 512}};
  depthsort sort(2);
  for (const auto& each : cases) {
    SCOPED_TRACE(each.range);
    // The count is the range over the width, rounded down, plus 2: 2199 at width 2 gives 1099 + 2
    // = 1101. The buckets then end at 2202, which is refused, while 2200 and 2201 share the last
    // one, 1100.
    const float end = float(each.buckets) * each.width;
    sort.begin({0, each.range});
    EXPECT_FALSE(sort.insert(0, end, 0));
    EXPECT_TRUE(sort.insert(0, end - each.width, 0));
    EXPECT_TRUE(sort.insert(1, end - 1, 0));
    const auto sorted = sort.bydepth();
    EXPECT_EQ(itemsof(sorted), (items{0, 1}));
    EXPECT_EQ(sorted[0].bucket, each.buckets - 1);
  }
}

TEST(depthsort, staysinsideitsbucketsforanyrange) {
  depthsort sort(8);
  // Negative, huge and non-finite ranges. Which depths are accepted is left open, but what
  // insert() accepts must come back out.
  for (const float most : {-1.0F, -2.0F, -1e9F, 0x1p31F - 128, 1e30F, INFINITY, NAN}) {
    sort.begin({0, most});
    size_t taken = 0;
    for (const float depth : {0.0F, -1.0F, most, NAN}) taken += sort.insert(0, depth, 0) ? 1 : 0;
    EXPECT_EQ(sort.bydepth().size(), taken) << most;
  }
}

TEST(depthsort, leavesoutaparticle2to31beyondthenearest) {
  depthsort sort(4);
  sort.begin({0, 0x1p31F});
  EXPECT_TRUE(sort.insert(0, 0x1p31F, 0));
  EXPECT_TRUE(sort.insertparticle(1, 0x1p31F - 128, 0));
  EXPECT_FALSE(sort.insertparticle(2, 0x1p31F, 0));
  EXPECT_FALSE(sort.insertparticle(3, 1e30F, 0));
  const auto sorted = sort.bydepth();
  ASSERT_EQ(itemsof(sorted), (items{0, 1}));
  // Buckets are 2^21 wide here, so 2^31 falls into 1024 and the particle 128 nearer into 1023.
  EXPECT_EQ(sorted[0].bucket, 1024);  // a face's distance is taken without sign
  EXPECT_EQ(sorted[1].bucket, 1023);
}

TEST(depthsort, keepseveryitemofacrowdedbucket) {
  // All of one bucket, beyond what 16 bits can count.
  depthsort sort(65536);
  sort.begin({0, 10});
  for (int item = 0; item < 65535; ++item) EXPECT_TRUE(sort.insert(item, 5, 0));
  // The one nearer item must come out behind the 65535 others, at the very last place.
  sort.insert(65535, 4, 0);
  items expected(65536);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(itemsof(sort.bydepth()), expected);
}

TEST(depthsort, keepseveryitemofmanycrowdedbuckets) {
  // 40 buckets of 600, and one item in each bucket between two of them.
  constexpr int crowd = 600;
  depthsort sort(40 * crowd + 40);
  const auto fill = [&] {
    sort.begin({0, 80});
    for (int bucket = 0; bucket < 40; ++bucket) {
      // Crowds sit at even depths and single items at the odd depths just beyond them, so each
      // single comes out before its crowd: item 24039 at depth 79, then 23400 to 23999 at 78.
      for (int i = 0; i < crowd; ++i) sort.insert(bucket * crowd + i, float(2 * bucket), 0);
      sort.insert(40 * crowd + bucket, float(2 * bucket + 1), 0);
    }
  };
  items expected;
  for (int bucket = 40; bucket-- > 0;) {
    expected.push_back(40 * crowd + bucket);
    for (int i = 0; i < crowd; ++i) expected.push_back(bucket * crowd + i);
  }
  for (int draw = 0; draw < 2; ++draw) {
    fill();
    EXPECT_EQ(itemsof(sort.bydepth()), expected);
    fill();
    // With one priority throughout, the order by priority must equal the order by depth.
    EXPECT_EQ(itemsof(sort.bypriority()), expected);
  }
}

TEST(depthsort, interleavesthelasttwoprioritieswiththelayers) {
  struct placed {
    uint8_t priority;
    float depth;
  };
  // Each case is listed in the order in which it must be drawn.
  const std::vector<placed> cases[] = {
      // Layers ignore each other's depth.
      {{0, 9}, {0, 1}, {1, 50}, {4, 99}, {4, 3}, {7, 0}, {9, 70}},
      // Empty layers have a mean of 0.
      {{10, 5}, {10, 1}, {0, 90}, {9, 90}, {10, 0}},
      // The means are 80 (of 80.5), 50 and 20, in which layer 7 has no part.
      {{10, 81},
       {0, 1},
       {1, 90},
       {2, 71},
       {10, 80},
       {10, 51},
       {3, 60},
       {4, 40},
       {10, 50},
       {11, 21},
       {5, 1},
       {6, 30},
       {7, 99},
       {8, 10},
       {9, 1},
       {11, 20}},
      // Priority 11 waits for all of priority 10, however far it is.
      {{1, 50}, {3, 50}, {6, 50}, {10, 10}, {11, 99}},
  };
  depthsort sort(16);
  for (const auto& each : cases) {
    items expected(each.size());
    std::iota(expected.begin(), expected.end(), 0);
    sort.begin({0, 100});
    // Inserted backwards, so the expected order can't come from the order of insertion.
    for (int item = int(each.size()); item-- > 0;) {
      sort.insert(item, each[item].depth, each[item].priority);
    }
    EXPECT_EQ(itemsof(sort.bypriority()), expected);
  }
}

}  // namespace
}  // namespace tempera
