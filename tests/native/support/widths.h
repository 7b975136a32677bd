#pragma once

#include <gtest/gtest.h>

#include "util/simd/width.h"

namespace tempera {

// Runs `body` with the kernels of each width that this processor supports.
template <class Body>
void ateachwidth(Body body) {
  struct restorer {
    ~restorer() { simd::activewidth = simd::widest(); }
  } const restore;
  for (const simd::width width : {simd::width::sse2, simd::width::avx2}) {
    if (width > simd::widest()) continue;
    SCOPED_TRACE(width == simd::width::sse2 ? "SSE2" : "AVX2");
    simd::activewidth = width;
    body();
  }
}

}  // namespace tempera
