#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/exception.h"

// Checks on what Java passes. `what` names the argument in the IllegalArgumentException.
namespace tempera {

// An input array that Java may leave null, which is not the same as leaving it empty.
template <class T>
using optionalspan = std::optional<std::span<const T>>;

[[noreturn]] void refuserange(const char* what, int64_t value, int64_t least, int64_t most);
[[noreturn]] void refuselength(const char* what, size_t length, int64_t needed);

// Both limits are included.
inline void requirerange(const char* what, int64_t value, int64_t least, int64_t most) {
  if (value < least || value > most) refuserange(what, value, least, most);
}

inline void requireindex(const char* what, int64_t index, int64_t count) {
  requirerange(what, index, 0, count - 1);
}

inline void requiresize(const char* what, int32_t size) { requirerange(what, size, 0, INT32_MAX); }

// The first `needed` elements of an array that must have them.
template <class T>
std::span<T> requirelength(const char* what, std::span<T> array, int64_t needed) {
  if (needed < 0 || uint64_t(needed) > array.size()) refuselength(what, array.size(), needed);
  return array.first(size_t(needed));
}

// The same for an array that may be null only while none of it is needed.
template <class T>
std::span<const T> requirelength(const char* what, const optionalspan<T>& array, int64_t needed) {
  if (!array && needed > 0) throw NullPointerException();
  return requirelength(what, array.value_or(std::span<const T>()), needed);
}

}  // namespace tempera
