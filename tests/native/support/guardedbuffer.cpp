/*
 * Reserves one inaccessible stretch of address space and opens all of it but the first and last
 * page, so that running off either end of the usable part faults. The destructor works the
 * reservation back out from that part, so it must agree with the constructor on the layout.
 */
#include "support/guardedbuffer.h"

#include <new>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace tempera {
namespace {

constexpr size_t pagesize = 4096;

#ifdef _WIN32
void* reserve(size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS); }
bool commit(void* start, size_t size) {
  return VirtualAlloc(start, size, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}
void release(void* start, size_t /*size*/) { VirtualFree(start, 0, MEM_RELEASE); }
#else
void* reserve(size_t size) {
  void* start = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return start == MAP_FAILED ? nullptr : start;
}
bool commit(void* start, size_t size) { return mprotect(start, size, PROT_READ | PROT_WRITE) == 0; }
void release(void* start, size_t size) { munmap(start, size); }
#endif

}  // namespace

guardedpages::guardedpages(size_t leastsize) {
  // A size that is already whole gets a page more: 4095 gives 4096, 4096 gives 8192, and 0 gives
  // 4096.
  const size_t size = (leastsize / pagesize + 1) * pagesize;
  auto* start = static_cast<std::byte*>(reserve(size + 2 * pagesize));
  if (start == nullptr || !commit(start + pagesize, size)) throw std::bad_alloc();
  usable_ = {start + pagesize, size};
}

guardedpages::~guardedpages() { release(usable_.data() - pagesize, usable_.size() + 2 * pagesize); }

}  // namespace tempera
