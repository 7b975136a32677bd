#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "renderer/renderer.h"
#include "support/stage.h"

namespace tempera::bench {

inline constexpr int screenwidth = 1024;
inline constexpr int screenheight = 768;

// The one target, which Tempera and the 2D peers share.
struct screen : stage {
  screen() : stage(screenwidth, screenheight) {}

  renderer scratch{context, 1000, 3000};
};

// The same numbers in every run, from `least` to `most`.
int between(int least, int most);
std::vector<uint32_t> noise(int count);

// Gentle waves, which the texture cache's filter leaves much as they are.
std::vector<uint32_t> addtexture(screen& on, uint16_t id);

using drawing = std::function<void()>;

// A drawing is timed in many short turns, shuffled among those of all the others, and its fastest
// turn counts. So a busy machine slows a comparison's two sides alike, or neither.
inline constexpr int manyturns = 120;
void enter(const std::string& name, drawing draw, int turns = manyturns);

// Enters "name/AVX2" and "name/SSE2".
void enterours(const std::string& name, const drawing& draw, int turns = manyturns);

// Times what has been entered, or as much of it as the command line asks for.
void runall(int argc, char** argv);

// Processor time of one call; NaN if it did not run.
double secondsof(const std::string& name);

// Prints a column of a table, and a dash for NaN.
void printcell(double value, int decimals = 0);

}  // namespace tempera::bench
