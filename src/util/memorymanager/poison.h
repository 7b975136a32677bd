#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define TEMPERA_POISON
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEMPERA_POISON
#endif
#endif

#ifdef TEMPERA_POISON
#include <sanitizer/asan_interface.h>
#endif

// To AddressSanitizer an arena is one allocation. These show it the blocks inside.
namespace tempera {

#ifdef TEMPERA_POISON
inline constexpr uint32_t redzone = 16;  // poisoned bytes kept after every block
inline void poison(const std::byte* start, size_t size) {
  __asan_poison_memory_region(start, size);
}
inline void unpoison(const std::byte* start, size_t size) {
  __asan_unpoison_memory_region(start, size);
}
#else
inline constexpr uint32_t redzone = 0;
inline void poison(const std::byte* /*start*/, size_t /*size*/) {}
inline void unpoison(const std::byte* /*start*/, size_t /*size*/) {}
#endif

}  // namespace tempera
