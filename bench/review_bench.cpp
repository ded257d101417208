// The review's time for a whole game, natively: traces of games of the runner (the sensible
// random player on the human's side, so there are losses to find, and the engine), each read
// and reviewed whole as zemmat-sim --review and zemmat --review do. The goal is under 1 s.
//   review_bench [GAMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "ai/engine.h"
#include "ai/review.h"
#include "platform/graph.h"
#include "sim.h"

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 40;
  zm::ScopedGraphics graphics;
  double total = 0, worst = 0;
  for (int game = 0; game < games; ++game) {
    zm::sim::Options options;
    options.seed = 900000 + uint64_t(game);
    options.human = game % 2 ? zm::sim::HumanMode::kEngine : zm::sim::HumanMode::kAuto;
    std::ostringstream trace;
    zm::sim::Run(options, &trace);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const std::string json = zm::ReviewTraceJson(trace.str(), error);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (json.empty()) {
      std::printf("FAIL: game %d: %s\n", game, error.c_str());
      return 1;
    }
    total += s;
    worst = std::max(worst, s);
  }
  std::printf(
      "a whole game's review: mean %.3f s, worst %.3f s over %d games (goal: under 1 s)%s\n",
      total / games, worst, games, worst < 1.0 ? "" : "  FAIL");
  return 0;
}
