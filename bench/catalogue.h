#pragma once

#include <string>
#include <vector>

#include "harness.h"

// Every filler and every sprite mode on the same work, to show that none is left on a slow path.
namespace tempera::bench {

struct family {
  std::string name;
  double pixels;  // of one drawing
  std::vector<std::string> members{};
};

std::vector<family> entercatalogue(screen& on);

// The fastest and the slowest of each family.
void printcatalogue(const std::vector<family>& families);

}  // namespace tempera::bench
