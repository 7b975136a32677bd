/*
 * Builds the messages of failed argument checks and throws them as IllegalArgumentException, kept
 * apart from the inline tests in the header that call these functions.
 */
#include "runtime/checks.h"

#include <cinttypes>

namespace tempera {

void refuserange(const char* what, int64_t value, int64_t least, int64_t most) {
  throw IllegalArgumentException(
      formatted("%s is %" PRId64 ", outside %" PRId64 "..%" PRId64, what, value, least, most));
}

void refuselength(const char* what, size_t length, int64_t needed) {
  throw IllegalArgumentException(
      formatted("%s has %" PRId64 " elements, needs %" PRId64, what, int64_t(length), needed));
}

}  // namespace tempera
