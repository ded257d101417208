// libFuzzer target: plays one headless game from the input's rolls and keys through the real
// program flow, with the board checked at every move and turn end (owner 0 exactly when count
// 0, owners 1..2 only, counts adding up to Remaining, CanBearOff and HomeReached never
// cleared, Remaining never growing). Stray screen writes are left to the sanitizers: every
// pixel write goes through the screen's std::array, whose index _GLIBCXX_ASSERTIONS checks,
// and AddressSanitizer guards the memory around the screen.
#include <cstdio>
#include <cstdlib>

#include "game_input.h"
#include "sim.h"

namespace {

// Enough rounds for every key to end a human turn (F9) in the longest input the corpus
// suggests, and for the round counter to wrap past 255.
constexpr int kMaxRounds = 300;
// The game's own rolls, once the input's run out, come from this clock seed.
constexpr uint64_t kClockSeed = 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const zm::fuzz::GameInput input = zm::fuzz::Decode(data, size);
  zm::sim::Options options;
  options.seed = kClockSeed;
  options.human = zm::sim::HumanMode::kScript;
  options.keys = input.keys;
  options.dice = input.dice;
  options.max_rounds = kMaxRounds;
  const zm::sim::Summary summary = zm::sim::Run(options, nullptr);
  if (!summary.failure.empty()) {
    std::fprintf(stderr, "board invariant broken: %s\n", summary.failure.c_str());
    std::abort();
  }
  return 0;
}
