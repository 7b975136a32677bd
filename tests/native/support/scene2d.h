#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "rendercontext/spanmask.h"
#include "support/guardedbuffer.h"
#include "support/stage.h"
#include "support/widths.h"

namespace tempera {

// The same numbers from a seed with every standard library.
class dice {
 public:
  explicit dice(uint32_t seed) : engine_(seed) {}

  uint32_t word() { return uint32_t(engine_()); }
  int between(int least, int most) { return least + int(word() % uint32_t(most - least + 1)); }
  bool onein(int count) { return between(1, count) == 1; }

  // Often one of those that take a short cut, or are transparent.
  uint32_t colour() {
    const uint32_t any = word();
    const uint32_t colours[]{any,      any,       any, any | 0xFF000000, any | 0xFFFFFF,
                             any >> 8, any << 24, 0};
    return colours[between(0, 7)];
  }

  // Small, or near a limit of the type.
  int32_t extreme() {
    const int32_t small = between(0, 70);
    const int32_t values[]{
        small, -small, small, INT32_MAX - small, INT32_MIN + small, int32_t(word()) >> small % 32};
    return values[between(0, 5)];
  }

  template <class T, class Make>
  std::vector<T> many(int count, Make make) {
    std::vector<T> values;
    std::generate_n(std::back_inserter(values), count, make);
    return values;
  }

 private:
  std::mt19937 engine_;
};

// A random target between guard pages, a random clip and mask, and the picture that a test expects.
struct scene2d : dice {
  explicit scene2d(uint32_t seed)
      : dice(seed),
        width(onein(30) ? between(500, 1100) : between(1, 60)),
        height(between(1, width > 60 ? 4 : 24)),
        buffer(size_t(width) * height, onein(2) ? guardedside::front : guardedside::back),
        image(buffer.data(), width, height),
        starts(many<int32_t>(between(0, 30), [&] { return between(-8, 12); })),
        lengths(many<int32_t>(between(10, 30), [&] { return between(-2, 20 + width); })),
        shape(pool, starts, lengths),
        mask{shape, between(-8, 8), between(-8, 8)} {
    std::ranges::generate(buffer, [&] { return colour(); });
    bind(image);
  }

  void bind(rendertarget& bound) {
    context.settarget(&bound);
    width = bound.width();
    height = bound.height();
    expected.assign(bound.pixels(), bound.pixels() + ptrdiff_t(width) * height);
    if (onein(3)) return;
    context.setclip({between(0, width / 3), between(0, height / 3), between(width / 4, width * 2),
                     between(height / 4, height * 2)});
  }

  bool inclip(int x, int y) const {
    const cliprect& clip = context.clip();
    return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
  }

  bool inmask(int x, int y, bool fromclip = false) const {
    const auto row = size_t(y - mask.y);
    if (row >= starts.size() || row >= lengths.size()) return false;
    const int64_t start = mask.x + starts[row] + (fromclip ? context.clip().left : 0);
    return x >= start && x < start + lengths[row];
  }

  uint32_t& expect(int x, int y) { return expected.at(size_t(y) * width + x); }

  // For draws whose pixels are not settled, but which must keep to the clip.
  void acceptclip() {
    for (int i = 0; i < width * height; ++i) {
      if (inclip(i % width, i / width)) expected[i] = context.target()->pixels()[i];
    }
  }

  void compare() const {
    const uint32_t* drawn = context.target()->pixels();
    const auto i = std::mismatch(expected.begin(), expected.end(), drawn).first - expected.begin();
    if (i == std::ssize(expected)) return;
    FAIL() << "(" << i % width << ", " << i / width << ") is " << std::hex << drawn[i] << ", not "
           << expected[i];
  }

  rendercontext context{std::make_unique<scriptedhost>(), false};
  memorypool pool{context, 1 << 12};
  int width;
  int height;
  guardedbuffer<uint32_t> buffer;
  rendertarget image;
  std::vector<int32_t> starts;
  std::vector<int32_t> lengths;
  spanmask shape;
  placedmask mask;
  std::vector<uint32_t> expected;
};

// Runs `draw(scene)` on numbered scenes at each width, and compares the whole target with what it
// expects. Set TEMPERA_CASE to a number to replay that scene alone.
template <class Draw>
void checkscenes(uint32_t count, Draw draw) {
  const char* replay = std::getenv("TEMPERA_CASE");
  const auto first = uint32_t(replay == nullptr ? 0 : std::atoi(replay));
  const uint32_t end = replay == nullptr ? count : first + 1;
  ateachwidth([&] {
    for (uint32_t number = first; number < end && !testing::Test::HasFailure(); ++number) {
      SCOPED_TRACE(testing::Message() << "TEMPERA_CASE=" << number);
      scene2d scene(number);
      draw(scene);
      scene.compare();
    }
  });
}

// The word whose bytes are `rule` of the bytes of the arguments.
template <class Rule, class... Words>
uint32_t perbyte(Rule rule, Words... words) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    result |= uint32_t(rule(int(words >> shift & 255)...)) << shift;
  }
  return result;
}

inline uint32_t mixbytes(uint32_t source, int weight, uint32_t target, int targetweight) {
  return perbyte([&](int s, int d) { return (s * weight + d * targetweight) >> 8; }, source,
                 target);
}

inline uint32_t addbytes(uint32_t source, uint32_t target) {
  return perbyte([](int s, int d) { return std::min(s + d, 255); }, source, target);
}

inline uint32_t withalpha(uint32_t colour, uint32_t alpha) {
  return (colour & 0xFFFFFF) | alpha << 24;
}

}  // namespace tempera
