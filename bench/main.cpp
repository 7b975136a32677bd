/*
 * Runs the whole benchmark: enters contests, catalogue and parts of a frame, times them, prints
 * the tables, and turns a missed target into a failing exit status. The global operator new is
 * replaced to count allocations in one shared counter, which is reset just before each stretch
 * that is checked. Everything must be entered before runall, and results read after it.
 */
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <new>

#include "catalogue.h"
#include "contest.h"
#include "harness.h"
#include "rendercontext/drawbuffer.h"
#include "world.h"

// Takes Google Benchmark's options, such as --benchmark_filter=frame. Fails when a target is
// missed.

namespace {

long allocations = 0;

// operator new must not return null, so a failed allocation throws, and it is not counted.
void* counted(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  ++allocations;
  return block;
}

}  // namespace

// Every other form calls one of these. Each block of a pool has a record that comes from here too.
void* operator new(size_t size) { return counted(std::malloc(size)); }
void* operator new(size_t size, std::align_val_t alignment) {
  return counted(std::aligned_alloc(size_t(alignment), size));
}
// free takes blocks from malloc and aligned_alloc alike.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t /*size*/) noexcept { std::free(block); }

namespace tempera::bench {
namespace {

// These names both enter a drawing and look its time up, so the two uses must agree.
constexpr const char* wholeframe = "frame";
constexpr const char* crowdpart = "frame: 200 models";
constexpr const char* fourcrowds = "frame: 800 models";

// A value equal to the limit passes. So does NaN, printed as a dash, so that a part filtered out
// does not fail the run.
bool printcheck(const char* what, double value, int decimals, double most) {
  std::printf("%-40s", what);
  printcell(value, decimals);
  std::printf("  at most %g%s\n", most, value > most ? "  missed" : "");
  return !(value > most);
}

long residentkibibytes() {
  long total = 0;
  long resident = 0;
  // The second field counts resident pages: 500 pages of 4096 bytes are 2000 KiB.
  std::ifstream("/proc/self/statm") >> total >> resident;
  return resident * sysconf(_SC_PAGESIZE) / 1024;
}

bool printendurance(world& scene) {
  // Reset so that the figures printed below are those of a single frame.
  trianglecount = modeldrawcount = 0;
  scene.drawframe();
  std::printf("\nA frame has %d tiles, %u models and %u drawn triangles. Over 10,000 more:\n",
              scene.tilecount(), modeldrawcount, trianglecount);
  residentkibibytes();  // loads its own code
  const long resident = residentkibibytes();
  // Reset after the memory reading, because opening the file may allocate. For the same reason the
  // count is checked before the second reading.
  allocations = 0;
  for (int frame = 0; frame < 10000; ++frame) scene.drawframe();
  const bool none = printcheck("allocations", allocations, 0, 0);
  // The check stands left of &&, so its line is printed even if the first one failed.
  return printcheck("growth of resident memory, KiB", residentkibibytes() - resident, 0, 0) && none;
}

bool run(int argc, char** argv, screen& on) {
  std::vector<contest> contests = spritecontests(on);
  for (const contest& each : trianglecontests(on)) contests.push_back(each);
  for (const contest& each : contests) entercontest(on, each);
  const std::vector<family> families = entercatalogue(on);

  // The frame drawings refer to this scene, so it must live until the last of them has run.
  world scene(on);
  const std::pair<std::string, drawing> frameparts[] = {
      {wholeframe, [&] { scene.drawframe(); }},
      {"frame: ground", [&] { scene.drawground(); }},
      {"frame: interface", [&] { scene.drawinterface(); }},
      {crowdpart, [&] { scene.drawmodels(world::crowd); }},
      {fourcrowds, [&] { scene.drawmodels(4 * world::crowd); }}};
  for (const auto& [name, draw] : frameparts) enterours(name, draw);

  runall(argc, argv);

  bool met = printcontests(contests);
  allocations = 0;
  for (const contest& each : contests) {
    // Picks the contests of placed models by how their names begin, so those names must keep that
    // start.
    if (each.name.starts_with("models")) each.ours();
  }
  // Unlike &&, &= still calls the check when an earlier target was missed.
  met &= printcheck("allocations in drawing placed models", allocations, 0, 0);
  printcatalogue(families);
  std::printf("\n%-40s%9s%9s\n", "Milliseconds", "AVX2", "SSE2");
  for (const auto& [name, draw] : frameparts) {
    std::printf("%-40s", name.c_str());
    for (const char* width : {"/AVX2", "/SSE2"}) printcell(secondsof(name + width) * 1e3, 2);
    std::puts("");
  }
  const auto seconds = [](const std::string& name) { return secondsof(name + "/AVX2"); };
  // Four times the models may take up to 4.5 times as long: 9.2 ms against 2 ms is 4.6, a miss.
  met &=
      printcheck("800 models, in times of 200", seconds(fourcrowds) / seconds(crowdpart), 2, 4.5);
  // Skips the 10,000 frames when the command line filtered the whole frame out.
  if (!std::isnan(seconds(wholeframe))) met &= printendurance(scene);
  return met;
}

}  // namespace
}  // namespace tempera::bench

int main(int argc, char** argv) {
  try {
    // Made inside the try block, so that a failure to set it up is reported as well.
    tempera::bench::screen on;
    return tempera::bench::run(argc, argv, on) ? EXIT_SUCCESS : EXIT_FAILURE;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return EXIT_FAILURE;
  }
}
