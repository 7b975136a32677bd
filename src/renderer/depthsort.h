#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "matrix/batch.h"
#include "util/arithmetic.h"
#include "util/bytes.h"
#include "util/memorymanager/scalararray.h"

namespace tempera {

inline constexpr int prioritycount = 12;

// Priorities from this one up are not layers: their items are drawn between the layers, by depth.
inline constexpr int firstinterleaved = 10;

// Puts numbered items in painter's order: a counting sort by depth bucket that keeps the order of
// insertion within a bucket. Its cost follows the items and the depth range of the one draw, and a
// bucket holds as many items as the sort has room for.
class depthsort {
 public:
  struct entry {
    uint16_t item;
    uint16_t bucket;  // 0 is the nearest
    uint8_t priority;
  };

  // `capacity` is the most items of one sort, at most 65536.
  explicit depthsort(int capacity) : entries_(capacity), sorted_(capacity) {
    fillelements(std::span(bucketcounts_), 0U);
  }

  // Forgets all items and spreads the buckets over `depths`. With `holdsall`, a depth that rounds
  // past them goes into the bucket at that end.
  void begin(depthrange depths, bool holdsall = false);

  // False for a depth outside the buckets, and for one that is not a number.
  bool insert(int item, float depth, uint8_t priority) {
    const uint32_t bucket = uint32_t(trunctoint(depth - least_)) >> shift_;
    if (bucket < bucketsused_) return place(item, bucket, priority);
    return holdsall_ && !std::isnan(depth) &&
           place(item, depth < least_ ? 0 : bucketsused_ - 1, priority);
  }

  // The same for a particle, whose distance is shifted with its sign: one 2^31 or more beyond the
  // nearest depth, where the difference no longer fits, is left out.
  bool insertparticle(int item, float depth, uint8_t priority) {
    return place(item, uint32_t(trunctoint(depth - least_) >> shift_), priority);
  }

  // Either of these ends the sort, and gives the items in the order in which to draw them.
  std::span<const entry> bydepth();
  std::span<const entry> bypriority();

 private:
  static constexpr uint32_t maxbuckets = 2200;

  bool place(int item, uint32_t bucket, uint8_t priority) {
    if (bucket >= bucketsused_) return false;
    ++bucketcounts_[bucket];
    entries_[count_++] = {uint16_t(item), uint16_t(bucket), priority};
    return true;
  }

  float least_ = 0;
  int shift_ = 0;  // from whole units of depth to buckets
  uint32_t bucketsused_ = 0;
  bool holdsall_ = false;
  int count_ = 0;
  std::array<uint32_t, maxbuckets> bucketcounts_;  // one bucket may hold all 65536
  scalararray<entry> entries_;
  scalararray<entry> sorted_;
};

}  // namespace tempera
