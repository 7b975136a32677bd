/*
 * Hands out blocks from a single arena, kept in list order at rising offsets, so that a new block
 * goes behind the last. When the arena is full, findroom compacts it, then calls lowmemory, and
 * then has a larger arena adopted. Compaction and growth move blocks, and setdata passes the new
 * addresses on to the handles.
 */
#include "util/memorymanager/memorymanager.h"

#include <utility>

#include "runtime/exception.h"
#include "util/bytes.h"
#include "util/memorymanager/poison.h"

namespace tempera {
namespace {

constexpr uint32_t arenaslack = 204800;  // bytes of an arena behind its capacity
constexpr uint32_t ampleroom = 307200;   // with less free after lowmemory, the arena grows anyway
constexpr double growthfactor = 1.1F;

uint64_t grown(uint64_t capacity) {
  // Below 10 the product truncates back to the capacity, as 5 gives 5.5 and then 5, so the added 1
  // keeps the loop in findroom moving.
  return std::max(uint64_t(double(capacity) * growthfactor), capacity + 1);
}

// Where a block goes that follows bytes up to `end`.
uint64_t placeafter(uint64_t end, uint32_t alignment) {
  const uint64_t boundary = std::max(alignment, redzone);
  // Leaves at least redzone bytes free behind `end`; the mask needs a power of two. If redzone
  // were 16, end 100 and alignment 32 would give 147, cut down to 128.
  return (end + redzone + boundary - 1) & ~(boundary - 1);
}

}  // namespace

memorymanager::memorymanager(int32_t capacity) {
  requiresize("capacity", capacity);
  const uint64_t size = uint64_t(capacity) + arenaslack;
  alignedblock arena = allocatealigned(size);
  if (!arena) arena = allocatealigned(size);
  if (!arena) throw OutOfMemory({"native(MPA)"});
  fillbytes(arena.get(), 0, capacity);
  adopt(std::move(arena), capacity);
}

void memorymanager::release() {
  releaseall();
  if (arenabounds.data() == arena_.get()) arenabounds = {};
  arena_.reset();
  capacity_ = 0;
  released_ = true;
  announceemptied();
}

void memorymanager::requireunreleased() const {
  if (released_) throw IllegalStateException({"its memory pool is released"});
}

memoryblock* memorymanager::allocate(uint64_t size, uint32_t alignment) {
  requireunreleased();
  if (restless) grow(capacity_);
  const uint64_t offset = findroom(size, alignment);
  auto* block = new memoryblock(arena_.get() + offset, uint32_t(size), alignment);
  blocks_.append(*block);
  return block;
}

uint64_t memorymanager::findroom(uint64_t size, uint32_t alignment) {
  const auto needed = [&] { return nextoffset(alignment) + size; };
  if (needed() > capacity_) compact();
  if (needed() > capacity_) {
    // An allocation made by lowmemory itself does not ask again, or it could recurse without end.
    if (!std::exchange(inlowmemory_, true)) {
      lowmemory();
      inlowmemory_ = false;
      compact();
    }
    uint64_t newcapacity = capacity_ - used() < ampleroom ? grown(capacity_) : capacity_;
    while (newcapacity < std::min(needed(), largestblock)) newcapacity = grown(newcapacity);
    // A size past largestblock ends the loop there, and grow then throws, as allocatealigned
    // returns null for it.
    if (newcapacity > capacity_) grow(newcapacity);
  }
  return nextoffset(alignment);
}

// Gaps left by freed blocks count as used until compact closes them.
uint64_t memorymanager::used() const {
  return blocks_.empty() ? 0 : blocks_.last().data + blocks_.last().size - arena_.get();
}

uint64_t memorymanager::nextoffset(uint32_t alignment) const {
  return placeafter(used(), alignment);
}

void memorymanager::compact() {
  uint64_t end = 0;
  for (memoryblock& block : blocks_) {
    const uint64_t offset = placeafter(end, block.alignment);
    std::byte* address = arena_.get() + offset;
    if (address != block.data) {
      unpoison(address, block.size);
      movebytes(address, block.data, block.size);
      poison(block.data, block.size);
      // A block of 100 bytes moved from offset 320 to 256 overlaps its old place in 320..355,
      // which has just been poisoned again.
      unpoison(address, block.size);
      block.setdata(address);
    }
    end = offset + block.size;
  }
}

void memorymanager::grow(uint64_t newcapacity) {
  alignedblock arena = allocatealigned(newcapacity + arenaslack);
  if (!arena) throw OutOfMemory(formatted("native(MPR: %d)", int(newcapacity / 1024)));
  adopt(std::move(arena), uint32_t(newcapacity));
}

// Moves every block to the same offset of a new arena.
void memorymanager::adopt(alignedblock arena, uint32_t capacity) {
  poison(arena.get(), size_t(capacity) + arenaslack);
  for (memoryblock& block : blocks_) {
    std::byte* address = arena.get() + (block.data - arena_.get());
    unpoison(address, block.size);
    copybytes(address, block.data, block.size);
    block.setdata(address);
  }
  // The old arena is freed here, after the loop has copied out of it.
  arena_ = std::move(arena);
  capacity_ = capacity;
  arenabounds = {arena_.get(), capacity_};
}

void memorymanager::releaseall() {
  while (!blocks_.empty()) {
    memoryblock& block = blocks_.first();
    // shrink poisons through the address, so it precedes setdata; the block itself lives on until
    // its last handle goes.
    block.shrink(0);
    block.setdata(nullptr);
    block.unlink();
  }
}

}  // namespace tempera
