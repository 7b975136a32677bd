// An input is a list of steps, each one call of the library. Any bytes make a list that builds and
// draws things, since a step names a seed for its arguments rather than spelling them out.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client.h"
#include "dice.h"

using namespace tempera::fuzz;

namespace {

struct step {
  client::manner manner() const {
    constexpr std::array wildnesses{0, 0, 0, 0, 40, 10, 5, 2};
    constexpr std::array mischiefs{0, 0, 1, 6};
    return {.seed = seed,
            .wildness = wildnesses[wildness],
            .mischief = mischiefs[mischief],
            .narrow = narrow != 0,
            .restless = restless == 0,
            .blocks = starved == 0 ? dice(seed).below(2 << starvation) : ration::plenty};
  }

  uint32_t call : 16;
  uint32_t wildness : 3;
  uint32_t mischief : 2;
  uint32_t narrow : 1;
  uint32_t restless : 3;
  uint32_t starved : 4;
  uint32_t starvation : 3;
  uint32_t seed;
};

std::vector<step> stepsof(const uint8_t* data, size_t size) {
  std::vector<step> steps(size / sizeof(step));
  std::copy_n(data, steps.size() * sizeof(step), reinterpret_cast<uint8_t*>(steps.data()));
  return steps;
}

void mutate(std::vector<step>& steps, dice& luck) {
  const auto fresh = [&] { return std::bit_cast<step>(std::array{luck.word(), luck.word()}); };
  const auto at = steps.begin() + luck.below(int(steps.size()));
  switch (steps.empty() ? 0 : luck.below(5)) {
    case 0:
      std::generate_n(std::back_inserter(steps), luck.between(1, 60), fresh);
      break;
    case 1:
      steps.insert(at, fresh());
      break;
    case 2:
      steps.erase(at, at + 1 + luck.below(int(steps.end() - at)));
      break;
    case 3:
      at->seed = luck.word();
      break;
    default:  // the same call again, in another manner
      step again = fresh();
      again.call = at->call;
      steps.insert(at + 1, again);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<step> steps = stepsof(data, size);
  client::session session;
  for (const step& each : steps) session.perform(client::weightedcall(each.call), each.manner());
  return 0;
}

// Keeps the steps whole, which mutations of bytes would not.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t room, unsigned seed) {
  dice luck(seed);
  std::vector<step> steps = stepsof(data, size);
  do mutate(steps, luck);
  while (!luck.onein(4));
  const size_t kept = std::min(steps.size(), room / sizeof(step)) * sizeof(step);
  std::copy_n(reinterpret_cast<const uint8_t*>(steps.data()), kept, data);
  return kept;
}
