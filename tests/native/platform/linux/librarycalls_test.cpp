#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "platform/callsite.h"

namespace tempera {
namespace {

#if defined(TEMPERA_LIBRARY) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)

struct coderange {
  uintptr_t start = 0;
  uintptr_t end = 0;
};

coderange codeof(const char* name) {
  struct search {
    const char* name;
    coderange found;
  } within{name, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* object, size_t, void* data) {
        auto& search = *static_cast<struct search*>(data);
        if (std::strcmp(object->dlpi_name, search.name) != 0) return 0;
        for (const ElfW(Phdr) & segment : std::span(object->dlpi_phdr, object->dlpi_phnum)) {
          if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
            const uintptr_t start = object->dlpi_addr + segment.p_vaddr;
            search.found = {start, start + segment.p_memsz};
          }
        }
        return 1;
      },
      &within);
  return within.found;
}

int32_t readint(const uint8_t* at) {
  int32_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Where a stub of the procedure linkage table leads: the function that its slot holds, or 0.
uintptr_t stubtarget(const uint8_t* stub) {
  constexpr uint8_t branchmark[] = {0xF3, 0x0F, 0x1E, 0xFA};
  if (std::memcmp(stub, branchmark, sizeof branchmark) == 0) stub += sizeof branchmark;
  const uint8_t* jump = stub[0] == 0xF2 ? stub + 1 : stub;  // with the bound prefix
  if (jump[0] != 0xFF || jump[1] != 0x25) return 0;
  const uint8_t* next = jump + 6;
  return *reinterpret_cast<const uintptr_t*>(next + readint(jump + 2));
}

// A fault in the C library's memset, memcpy or memmove unwinds from the library's call of it only
// where the caller's exception table lists the call. The library makes its own copies and fills
// through calls that are listed; the few left are the standard library's moves and fills of memory
// just taken from the heap (growing vectors, sorting, strings).
TEST(librarycalls, fewcallsofthecruntimescopiesandfillsareunlisted) {
  void* library = dlopen(TEMPERA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  link_map* map = nullptr;
  ASSERT_EQ(dlinfo(library, RTLD_DI_LINKMAP, &map), 0);
  const coderange code = codeof(map->l_name);
  ASSERT_LT(code.start, code.end);

  const uintptr_t targets[] = {uintptr_t(dlsym(RTLD_DEFAULT, "memset")),
                               uintptr_t(dlsym(RTLD_DEFAULT, "memcpy")),
                               uintptr_t(dlsym(RTLD_DEFAULT, "memmove"))};
  int calls = 0;
  std::string unlisted;
  int unlistedcount = 0;
  constexpr uint8_t callrelative = 0xE8;
  for (uintptr_t at = code.start; at + 5 <= code.end; ++at) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(at);
    if (bytes[0] != callrelative) continue;
    const uintptr_t returnaddress = at + 5;
    const uintptr_t stub = returnaddress + intptr_t(readint(bytes + 1));
    if (stub - code.start >= code.end - code.start - 16) continue;
    const uintptr_t target = stubtarget(reinterpret_cast<const uint8_t*>(stub));
    if (target == 0 || std::ranges::find(targets, target) == std::end(targets)) continue;
    ++calls;
    if (!canthrowfrom(returnaddress)) {
      ++unlistedcount;
      char offset[24];
      std::snprintf(offset, sizeof offset, " %" PRIxPTR, returnaddress - map->l_addr);
      unlisted += offset;
    }
  }
  EXPECT_GT(calls, 50);  // so that the search itself is seen to work
  constexpr int fewestknown = 23;
  EXPECT_LE(unlistedcount, fewestknown)
      << "unlisted, by the offsets of their return addresses:" << unlisted;
  dlclose(library);
}

#endif

}  // namespace
}  // namespace tempera
