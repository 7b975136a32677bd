/*
 * Picks AVX2 kernels where the processor supports them, and SSE2 otherwise.
 */
#include "util/simd/width.h"

namespace tempera::simd {

width widest() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? width::avx2 : width::sse2;
}

width activewidth = widest();

}  // namespace tempera::simd
