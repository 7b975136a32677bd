/*
 * Replaces the global operator new and delete, so that blocks are counted and can be refused while
 * a ration is in force. Allocation passes through allocate(), which raises `liveblocks`, and
 * deletion through release(), which lowers it, so equal counts before and after mean that nothing
 * is left.
 */
#include "heap.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

#include "util/memorymanager/memorymanager.h"

namespace tempera::fuzz {

bool ration::grant(memorykind kind, uint64_t bytes) {
  // To move a large arena for each of hundreds of arrays would make the call slow.
  asked += bytes;
  // `asked` includes refused requests. The switch stays off until something sets it again, as
  // session::perform does.
  if (asked > 32 << 20) memorymanager::restless = false;

  // The largest ordinary block is a texture cache.
  const uint64_t largest = kind == memorykind::ordinary ? 16 << 20 : 4 << 20;
  // With `blocks` at 1 the first request passes and all later ones fail. An oversized request uses
  // up a block as well.
  if (blocks-- > 0 && bytes <= largest) return true;
  refused = kind;
  return false;
}

namespace {

void* allocate(size_t size, std::align_val_t alignment = std::align_val_t{alignof(max_align_t)}) {
  ++liveblocks;
  return memalign(size_t(alignment), size);
}

// Without a ration on this thread nothing is refused.
bool granted(memorykind kind, size_t size) {
  return charging::current == nullptr || charging::current->grant(kind, size);
}

template <class... Alignment>
void* allocateorthrow(size_t size, Alignment... alignment) {
  // Thrown before allocate(), so a refused block is never counted.
  if (!granted(memorykind::ordinary, size)) throw std::bad_alloc();
  return allocate(size, alignment...);
}

void release(void* block) {
  // Deleting null is legal and must not lower the count.
  if (block != nullptr) --liveblocks;
  std::free(block);
}

}  // namespace
}  // namespace tempera::fuzz

using namespace tempera::fuzz;
using std::align_val_t;
using std::nothrow_t;

void* operator new(size_t size) { return allocateorthrow(size); }
void* operator new[](size_t size) { return allocateorthrow(size); }
void* operator new(size_t size, align_val_t to) { return allocateorthrow(size, to); }
void* operator new[](size_t size, align_val_t to) { return allocateorthrow(size, to); }

// The buffer of a stable sort, which can do without.
void* operator new(size_t size, const nothrow_t&) noexcept { return allocate(size); }

// Arenas and scalar arrays.
void* operator new(size_t size, align_val_t to, const nothrow_t&) noexcept {
  return granted(memorykind::aligned, size) ? allocate(size, to) : nullptr;
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, size_t) noexcept { release(block); }
void operator delete[](void* block, size_t) noexcept { release(block); }
void operator delete(void* block, align_val_t) noexcept { release(block); }
void operator delete[](void* block, align_val_t) noexcept { release(block); }
