/*
 * Sorts the items of a draw from far to near and, if asked, merges them by priority. begin sizes
 * the buckets, inserts count into them, and bydepth turns the counts into places in sorted_.
 * bypriority goes on from there, with entries_ as scratch space, and writes its result over
 * sorted_. Both use up the counts, so begin must come before the next inserts.
 */
#include "renderer/depthsort.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

namespace tempera {
namespace {

using entry = depthsort::entry;

// Entries grouped by priority, each group still far to near.
class prioritylists {
 public:
  prioritylists(std::span<const entry> entries, entry* storage) : storage_(storage) {
    for (const entry& each : entries) {
      ++starts_[each.priority + 1];
      depthsums_[each.priority] += each.bucket;
    }
    std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
    // Advancing a copy leaves starts_ intact for range. Priorities 0, 2, 0 give layer 0 the places
    // 0 and 1, and layer 2 the place 2.
    auto next = starts_;
    for (const entry& each : entries) storage[next[each.priority]++] = each;
  }

  std::span<const entry> layer(int priority) const { return range(priority, priority + 1); }
  std::span<const entry> interleaved() const { return range(firstinterleaved, prioritycount); }

  // Interleaved entries in buckets beyond this one are due before the layer.
  int threshold(int priority) const {
    switch (priority) {
      case 0:
        return meanbucket(1, 2);
      case 3:
        return meanbucket(3, 4);
      case 5:
        return meanbucket(6, 8);
      default:
        return INT32_MAX;
    }
  }

 private:
  std::span<const entry> range(int first, int end) const {
    return {storage_ + starts_[first], storage_ + starts_[end]};
  }

  int meanbucket(int a, int b) const {
    const int count = int(layer(a).size() + layer(b).size());
    // Weighted by item: buckets 10 and 20 in one layer and 60 in the other give 30. When both are
    // empty, 0 lets through whatever lies beyond the nearest bucket.
    return count == 0 ? 0 : (depthsums_[a] + depthsums_[b]) / count;
  }

  const entry* storage_;
  std::array<int, prioritycount + 1> starts_{};
  std::array<int, prioritycount> depthsums_{};
};

}  // namespace

void depthsort::begin(depthrange depths, bool holdsall) {
  constexpr uint32_t spare = 2;  // the last whole unit of depth, and one for rounding
  constexpr int bucketbits = floorlog2(maxbuckets);
  const uint32_t range = trunctoint(depths.most - depths.least);
  least_ = depths.least;
  // A range of 5000 has 13 bits, so a shift of 2 gives 1250 + 2 buckets. A shifted range stays
  // below 2048 and so fits with the spare ones.
  shift_ = range <= maxbuckets - spare ? 0 : int(std::bit_width(range)) - bucketbits;
  bucketsused_ = (range >> shift_) + spare;
  holdsall_ = holdsall;
  count_ = 0;
  std::fill_n(bucketcounts_.begin(), bucketsused_, 0);
}

std::span<const entry> depthsort::bydepth() {
  // Each count becomes the place of its bucket's next entry.
  uint32_t place = 0;
  for (uint32_t bucket = bucketsused_; bucket-- > 0;) {
    // Counts of 2, 1 and 3, from the nearest bucket outward, become the places 4, 3 and 0.
    place += std::exchange(bucketcounts_[bucket], place);
  }
  for (const entry& each : entries_.span().first(count_)) {
    sorted_[bucketcounts_[each.bucket]++] = each;
  }
  return sorted_.span().first(count_);
}

std::span<const entry> depthsort::bypriority() {
  const prioritylists lists(bydepth(), entries_.data());
  // All of priority 10 precedes 11 in this run, so a far item of 11 waits for those of 10.
  const std::span<const entry> run = lists.interleaved();
  auto head = run.begin();
  entry* out = sorted_.data();
  for (int priority = 0; priority < firstinterleaved; ++priority) {
    const int threshold = lists.threshold(priority);
    while (head != run.end() && head->bucket > threshold) *out++ = *head++;
    out = std::ranges::copy(lists.layer(priority), out).out;
  }
  std::copy(head, run.end(), out);
  return sorted_.span().first(count_);
}

}  // namespace tempera
