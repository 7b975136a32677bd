#pragma once

// Every file named *kernels.cpp is compiled twice, with TEMPERA_WIDTH set to sse2 and to avx2. It
// keeps all its code in that namespace and exports one constant table of functions.
#ifndef TEMPERA_WIDTH
#define TEMPERA_WIDTH sse2
#endif

// Inlines all that a kernel calls, but not in checked builds, which that makes slow to compile.
#ifdef NDEBUG
#define TEMPERA_FLATTEN [[gnu::flatten]]
#else
#define TEMPERA_FLATTEN
#endif

namespace tempera::simd {

enum class width { sse2, avx2 };

// The widest that the processor and the operating system support.
width widest();

// Chosen when the library loads. Tests and benchmarks lower it.
extern width activewidth;

template <class Table>
const Table& select(const Table& sse2, const Table& avx2) {
  return activewidth == width::avx2 ? avx2 : sse2;
}

}  // namespace tempera::simd
