// Tells which fillers have run, by watching the loads from their tables: some share their code, so
// a profile cannot. Only the preset fuzz-reach traces loads.

#include <bitset>
#include <cstdint>
#include <cstdio>

#include "rasterizer/fillers.h"

using namespace tempera;

namespace {

struct watchedtable {
  ~watchedtable() {
    if (loaded.none()) return;
    std::printf("%s: %zu of %zu fillers ran\n", width, loaded.count(), loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
      if (!loaded[i]) std::printf("  not number %zu of fillertable\n", i + 1);
    }
  }

  const char* width;
  const fillertable* table;
  std::bitset<sizeof(fillertable) / sizeof(filler)> loaded{};
};

constinit watchedtable watched[] = {{"SSE2", &sse2::fillers}, {"AVX2", &avx2::fillers}};

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier): the compiler's names
extern "C" void __sanitizer_cov_load1(const void*) {}
extern "C" void __sanitizer_cov_load2(const void*) {}
extern "C" void __sanitizer_cov_load4(const void*) {}
extern "C" void __sanitizer_cov_load16(const void*) {}
extern "C" void __sanitizer_cov_load8(const void* address) {
  for (watchedtable& each : watched) {
    const uintptr_t index = (uintptr_t(address) - uintptr_t(each.table)) / sizeof(filler);
    if (index < each.loaded.size()) each.loaded[index] = true;
  }
}
// NOLINTEND(bugprone-reserved-identifier)
