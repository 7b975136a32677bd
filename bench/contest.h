#pragma once

#include <map>
#include <string>
#include <vector>

#include "harness.h"

// Tempera beside its peers.
namespace tempera::bench {

struct contest {
  std::string name;
  double floor;   // the least that our AVX2 rate may be, in rates of the best peer
  double pixels;  // of one drawing
  drawing ours;
  std::map<std::string, drawing> peers;

  // For a peer with a target of its own: to copy the screen there, and back.
  drawing upload = [] {};
  drawing download = [] {};
};

std::vector<contest> spritecontests(screen& on);
std::vector<contest> trianglecontests(screen& on);

// Raises unless every peer's picture is close to ours, and that far from the background.
void entercontest(screen& on, const contest& each);

// False if a floor is missed.
bool printcontests(const std::vector<contest>& contests);

}  // namespace tempera::bench
