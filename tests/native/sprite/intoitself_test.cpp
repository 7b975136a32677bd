#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "sprite/sprite.h"
#include "support/stage.h"
#include "support/widths.h"

namespace tempera {
namespace {

// A sprite bound as the target and copied or drawn into itself reads every pixel as it was before
// the call, whichever way it moves.
TEST(IntoItself, ASpriteMovedWithinItselfReadsItsPixelsAsTheyWere) {
  struct move {
    const char* name;
    int width;
    int height;
    bool draw;     // drawn at (dx, dy); else copied from the target at (x - dx, y - dy)
    rectangle to;  // the pixels that a copy writes
    int dx;
    int dy;
  };
  const move moves[] = {
      {"copy right", 16, 1, false, {1, 0, 15, 1}, 1, 0},
      {"copy left", 16, 1, false, {0, 0, 15, 1}, -1, 0},
      {"copy down", 4, 4, false, {0, 1, 4, 3}, 0, 1},
      {"copy up and right", 4, 4, false, {1, 0, 3, 3}, 1, -1},
      {"draw right", 16, 1, true, {}, 1, 0},
      {"draw left", 16, 1, true, {}, -1, 0},
      {"draw down and right", 4, 4, true, {}, 1, 1},
      {"draw up and left", 4, 4, true, {}, -1, -1},
      {"draw down by 3", 5, 7, true, {}, 0, 3},
  };
  stage s;
  for (const move& m : moves) {
    SCOPED_TRACE(m.name);
    std::vector<uint32_t> before(size_t(m.width) * m.height);
    std::iota(before.begin(), before.end(), 0);
    std::vector<uint32_t> expected = before;
    for (int y = 0; y < m.height; ++y) {
      for (int x = 0; x < m.width; ++x) {
        const int u = x - m.dx;
        const int v = y - m.dy;
        const bool written = m.draw ? u >= 0 && u < m.width && v >= 0 && v < m.height
                                    : x >= m.to.x && x < m.to.x + m.to.width && y >= m.to.y &&
                                          y < m.to.y + m.to.height;
        if (written) expected[y * m.width + x] = before[v * m.width + u];
      }
    }
    ateachwidth([&] {
      sprite_32 image(s.context, s.pool, m.width, m.height);
      image.writepixels({0, 0, m.width, m.height}, {before, 0, m.width});
      s.context.settarget(&image.pixels());
      if (m.draw) {
        image.view().draw(m.dx, m.dy, {PBM_NONE, 0, BM_REPLACE});
      } else {
        image.copyfromtarget(m.to, m.to.x - m.dx, m.to.y - m.dy);
      }
      const uint32_t* pixels = image.pixels().pixels();
      EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + before.size()), expected);
      s.context.settarget(&s.target);
    });
  }
}

}  // namespace
}  // namespace tempera
