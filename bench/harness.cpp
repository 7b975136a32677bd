/*
 * Wraps Google Benchmark: enter registers drawings under a name, runall times them, and secondsof
 * returns the fastest time kept for a name. The random numbers come from one generator with its
 * default seed, so they depend on the order of calls, and an added call changes the numbers after
 * it.
 */
#include "harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>

#include "util/colour.h"
#include "util/simd/width.h"

namespace tempera::bench {
namespace {

std::mt19937 generator;
std::map<std::string, double> fastest;

struct collector : benchmark::BenchmarkReporter {
  bool ReportContext(const Context& /*unused*/) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Repetitions also yield aggregates such as the mean, which are not turns.
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      // The accumulated time covers the whole turn: 0.002 s over 100 iterations is 20
      // microseconds. On the first turn secondsof gives NaN, which fmin ignores.
      fastest[name] = std::fmin(secondsof(name), run.cpu_accumulated_time / run.iterations);
    }
  }
};

}  // namespace

// Both ends are included, and least must not exceed most: between(1, 16) adds 0 to 15 to 1.
int between(int least, int most) { return least + int(generator() % (most - least + 1)); }

std::vector<uint32_t> noise(int count) {
  std::vector<uint32_t> words(count);
  // By reference, as a copied generator would leave the shared one where it was and the next call
  // would repeat these words.
  std::ranges::generate(words, std::ref(generator));
  return words;
}

std::vector<uint32_t> addtexture(screen& on, uint16_t id) {
  // Stays within 70 to 250, so it fits a byte. The id shifts the phase, and whole periods across
  // the texture let it repeat without a seam.
  const auto wave = [=](int at) {
    return 160 + int(90 * std::sin(id + at * 2 * std::numbers::pi / texturesize));
  };
  std::vector<uint32_t> texels;
  for (int v = 0; v < texturesize; ++v) {
    for (int u = 0; u < texturesize; ++u) {
      texels.push_back(argb(255, wave(2 * u), wave(2 * v), wave(u + v)));
    }
  }
  textureinfo info{};
  info.opaque = info.repeatu = info.repeatv = true;
  on.context.textures()->store(id, info, texels);
  on.context.findtexture(id);  // or the next store would take its slot
  return texels;
}

void enter(const std::string& name, drawing draw, int turns) {
  benchmark::RegisterBenchmark(name.c_str(), [draw = std::move(draw)](benchmark::State& state) {
    draw();  // untimed, to warm the caches
    while (state.KeepRunning()) draw();
  })->Repetitions(turns);
}

void enterours(const std::string& name, const drawing& draw, int turns) {
  for (const simd::width width : {simd::width::avx2, simd::width::sse2}) {
    // A width that the processor lacks gets no entry, so its column later shows a dash.
    if (width > simd::widest()) continue;
    enter(
        name + (width == simd::width::avx2 ? "/AVX2" : "/SSE2"),
        [=] {
          // Switched inside the drawing, because turns of both widths and of the peers are
          // shuffled together.
          const simd::width before = std::exchange(simd::activewidth, width);
          draw();
          simd::activewidth = before;
        },
        turns);
  }
}

void runall(int argc, char** argv) {
  // Placed ahead of the caller's arguments, so that the same option on the command line comes
  // later and wins.
  std::string defaults[] = {"--benchmark_min_time=0.002", "--benchmark_enable_random_interleaving"};
  std::vector<char*> arguments{argv[0]};
  for (std::string& each : defaults) arguments.push_back(each.data());
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = int(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  collector results;
  benchmark::RunSpecifiedBenchmarks(&results);
}

// Looks before it indexes, since operator[] would insert a time of 0 for an unknown name.
double secondsof(const std::string& name) { return fastest.contains(name) ? fastest[name] : NAN; }

void printcell(double value, int decimals) {
  std::isnan(value) ? std::printf("%9s", "-") : std::printf("%9.*f", decimals, value);
}

}  // namespace tempera::bench
