#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace tempera {

// Copies and fills of the library's data go through these. They are out of line and, as far as
// the compiler knows, may raise, so every call of them is listed in its caller's exception table.
// A fault in the C library's memcpy, memmove or memset then unwinds from that call like a fault in
// the library's own code (see platform/fault.h). A direct call of those, which the compiler knows
// to raise nothing, is often left out of the table, and the fault there ends the process.
void copybytes(void* to, const void* from, size_t size);
void movebytes(void* to, const void* from, size_t size);  // the two may overlap
void fillbytes(void* to, uint8_t value, size_t size);

// std::copy for elements that are bytes to copy; returns the end of what it wrote.
template <class T>
requires std::is_trivially_copyable_v<T> T* copyelements(
    std::span<const std::type_identity_t<T>> from, T* to) {
  movebytes(to, from.data(), from.size_bytes());
  return to + from.size();
}

// vector::assign, and vector::insert at the end, from elements that are bytes to copy.
template <class T>
requires std::is_trivially_copyable_v<T>
void assignelements(std::vector<T>& to, std::span<const std::type_identity_t<T>> from) {
  to.resize(from.size());
  copyelements(from, to.data());
}
template <class T>
requires std::is_trivially_copyable_v<T>
void appendelements(std::vector<T>& to, std::span<const std::type_identity_t<T>> from) {
  const size_t end = to.size();
  to.resize(end + from.size());
  copyelements(from, to.data() + end);
}

// std::fill; by bytes where the value is one byte repeated, such as 0, as the compiler would.
template <class T, size_t extent>
requires std::is_trivially_copyable_v<T>
void fillelements(std::span<T, extent> to, std::type_identity_t<T> value) {
  const auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
  if (std::ranges::count(bytes, bytes[0]) == std::ssize(bytes)) {
    fillbytes(to.data(), bytes[0], to.size_bytes());
  } else {
    for (T& each : to) each = value;
  }
}

// std::uninitialized_value_construct_n; zero bytes for a trivial type, whose value is that.
template <class T>
void valueconstruct(T* to, size_t count) {
  if constexpr (std::is_trivial_v<T>) {
    fillbytes(to, 0, count * sizeof(T));
  } else {
    std::uninitialized_value_construct_n(to, count);
  }
}

}  // namespace tempera
