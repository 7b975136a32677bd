/*
 * Checks that each peer draws nearly the same picture as Tempera, registers both sides for timing,
 * and later prints their rates against the floors. entercontest must run before runall and
 * printcontests after it, since the times are looked up by name.
 */
#include "contest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "util/colour.h"

namespace tempera::bench {
namespace {

using picture = std::vector<uint32_t>;

// By squares of pixels, since libraries disagree on where within a pixel they sample.
int64_t distance(const picture& a, const picture& b) {
  // Differences keep their sign within a square: 40 too bright beside 40 too dark adds 0 there,
  // but 80 across two squares.
  constexpr int square = 8;
  int64_t total = 0;
  for (const auto channel : {redof, greenof, blueof}) {
    std::vector<int> sums(a.size() / square / square);
    for (size_t i = 0; i < a.size(); ++i) {
      // Pixel (17, 9) has i = 9233, so row is 1 and the index (1024 + 17) / 8 = 130, the third
      // square of the second row of 128.
      const size_t row = i / screenwidth / square;
      sums[(row * screenwidth + i % screenwidth) / square] += channel(a[i]) - channel(b[i]);
    }
    for (const int sum : sums) total += std::abs(sum);
  }
  return total;
}

}  // namespace

void entercontest(screen& on, const contest& each) {
  constexpr double tolerance = 0.25;
  const picture background(on.pixels.size(), 0xFF203040);
  std::ranges::copy(background, on.pixels.begin());
  each.ours();
  const picture ours = on.pixels;
  enterours(each.name, each.ours);

  for (const auto& [peer, draw] : each.peers) {
    std::ranges::copy(background, on.pixels.begin());
    each.upload();
    draw();
    each.download();
    // Being >=, this also raises when our own drawing left the background untouched, as 0 >= 0.
    if (distance(ours, on.pixels) >= tolerance * distance(ours, background)) {
      throw std::runtime_error(each.name + ": " + peer + " draws something else");
    }
    // The timed part is the drawing alone, without the copies to and from the peer's target.
    enter(each.name + "/" + peer, draw);
  }
}

bool printcontests(const std::vector<contest>& contests) {
  const auto columns = {"AVX2", "SSE2", "pixman", "SDL2", "llvmpipe"};
  std::printf("%-40s", "Million pixels a second");
  for (const char* column : columns) std::printf("%9s", column);
  std::printf("%9s%9s\n", "ratio", "floor");

  bool met = true;
  for (const contest& each : contests) {
    const auto rate = [&](const std::string& of) {
      return each.pixels / secondsof(each.name + "/" + of) / 1e6;
    };
    // fmax passes over a NaN, so a peer that did not run is ignored. If none ran, the ratio is
    // NaN, which compares as not below the floor.
    double best = NAN;
    for (const auto& peer : each.peers) best = std::fmax(best, rate(peer.first));
    const double ratio = rate("AVX2") / best;
    const bool missed = ratio < each.floor;
    met &= !missed;

    std::printf("%-40s", each.name.c_str());
    for (const char* column : columns) printcell(rate(column));
    printcell(ratio, 2);
    printcell(each.floor, 2);
    std::puts(missed ? "  missed" : "");
  }
  return met;
}

}  // namespace tempera::bench
