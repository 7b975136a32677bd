#include "util/bytes.h"

#include <cstring>

namespace tempera {

// A size of 0 may come with a null address, which the C library's functions do not accept.

void copybytes(void* to, const void* from, size_t size) {
  if (size != 0) std::memcpy(to, from, size);
}

void movebytes(void* to, const void* from, size_t size) {
  if (size != 0) std::memmove(to, from, size);
}

void fillbytes(void* to, uint8_t value, size_t size) {
  if (size != 0) std::memset(to, value, size);
}

}  // namespace tempera
