// zemmat-train: tunes the engine's evaluation weights by play against the original computer,
// and writes them out as the source file the game is built with.
//
// The engine plays the human's side, the original computer the other, on games whose dice
// come from the trainer's own generator, seeded from --seed: they share nothing with the seeds
// the runner plays, and every trial plays the same dice, so two sets of weights differ only by
// their moves. The search goes one weight at a time, tries it a step up and a step down, and
// keeps a change only when it wins more of those games; a pass that keeps nothing halves the
// step. Given the same options, a run finds the same weights on any machine and thread count.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ai/engine.h"
#include "rules/game_state.h"

namespace {

using zm::engine::kWeightCount;
using zm::engine::Weights;

constexpr const char* kUsage =
    "usage: zemmat-train [--games G] [--threads T] [--seed S] [--ply P] [--budget B]\n"
    "                    [--margin M] [--both-orders] [--passes N] [--step X] [--measure]\n"
    "                    [--out FILE]\n"
    "  --games G    games per trial (2000)\n"
    "  --threads T  threads that play (4)\n"
    "  --seed S     seed of the trainer's dice (1)\n"
    "  --ply P      how far the engine looks while tuning: 0, 1 or 2 (1)\n"
    "  --budget B   the look two ahead's budget in positions (the game's)\n"
    "  --margin M   the look two ahead's margin (the game's)\n"
    "  --both-orders  the look two ahead weighs the computer's a-b and b-a apart, not as one\n"
    "  --passes N   passes over the weights (3)\n"
    "  --step X     the first step, a share of each weight (0.3)\n"
    "  --measure    only play the shipped weights and print the win rate\n"
    "  --out FILE   the source file to write (src/ai/engine_weights.cpp), after every change\n";

bool HumanWins(uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto die = [&rng] { return static_cast<uint8_t>(rng() % 6 + 1); };
  zm::GameState g = zm::OpeningPosition();
  for (int round = 0; round < 400; ++round) {
    const uint8_t c1 = die(), c2 = die();
    if (!zm::PlayOriginalComputer(g, c1, c2)) return false;
    const uint8_t h1 = die(), h2 = die();
    zm::StartHumanTurn(g, h1, h2);
    const zm::TurnPlan plan = zm::PlanHumanTurn(g);
    if (!zm::PlayHumanPlan(g, h1, h2, plan)) return true;
  }
  return false;
}

int Wins(const Weights& w, int games, int threads, uint64_t seed) {
  zm::engine::UseWeights(&w);
  std::atomic<int> next{0}, wins{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (int i; (i = next++) < games;) wins += HumanWins(seed * 1000003 + uint64_t(i));
    });
  }
  for (std::thread& w : workers) w.join();
  zm::engine::UseWeights(nullptr);
  return wins;
}

void Report(const char* what, int wins, int games) {
  const double p = double(wins) / games;
  std::printf("%s: %d of %d (%.1f %% +- %.1f)\n", what, wins, games, 100 * p,
              196 * std::sqrt(p * (1 - p) / games));
  std::fflush(stdout);
}

bool Write(const Weights& w, const std::string& path) {
  std::ofstream out(path);
  out << "// The engine's evaluation weights. Written by tools/zemmat-train (see its --help).\n"
         "#include \"ai/engine.h\"\n\nnamespace zm::engine {\n\n"
         "const Weights& TunedWeights() {\n  static const Weights w = {\n";
  for (int k = 0; k < kWeightCount; ++k) {
    char number[32];
    std::snprintf(number, sizeof number, "%.4g", w[k]);
    std::string literal = number;
    if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
    out << "      " << literal << "f,  // " << zm::engine::kWeightNames[k] << "\n";
  }
  out << "  };\n  return w;\n}\n\n}  // namespace zm::engine\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  int games = 2000, threads = 4, passes = 3;
  uint64_t seed = 1;
  double step = 0.3;
  bool measure = false;
  zm::engine::SearchDepth depth;  // the game's, but for the depth
  depth.ply = 1;
  std::string out_path;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--measure") {
      measure = true;
    } else if (a == "--games" && has_value) {
      games = std::stoi(argv[++i]);
    } else if (a == "--threads" && has_value) {
      threads = std::stoi(argv[++i]);
    } else if (a == "--seed" && has_value) {
      seed = std::stoull(argv[++i]);
    } else if (a == "--ply" && has_value) {
      depth.ply = std::stoi(argv[++i]);
    } else if (a == "--budget" && has_value) {
      depth.budget = std::stol(argv[++i]);
    } else if (a == "--both-orders") {
      depth.paired = false;
    } else if (a == "--margin" && has_value) {
      depth.margin = std::stod(argv[++i]);
    } else if (a == "--passes" && has_value) {
      passes = std::stoi(argv[++i]);
    } else if (a == "--step" && has_value) {
      step = std::stod(argv[++i]);
    } else if (a == "--out" && has_value) {
      out_path = argv[++i];
    } else {
      std::fputs(kUsage, a == "--help" ? stdout : stderr);
      return a == "--help" ? 0 : 2;
    }
  }
  if ((!measure && out_path.empty()) || games < 1 || threads < 1 || depth.ply < 0 ||
      depth.ply > 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  zm::engine::SetSearchDepth(depth);

  Weights best = zm::engine::TunedWeights();
  int best_wins = Wins(best, games, threads, seed);
  Report("shipped weights", best_wins, games);
  if (measure) return 0;

  for (int pass = 0; pass < passes; ++pass) {
    bool changed = false;
    for (int k = 0; k < kWeightCount; ++k) {
      for (const double sign : {1.0, -1.0}) {
        Weights trial = best;
        trial[k] = best[k] == 0 ? static_cast<float>(sign * step)
                                : static_cast<float>(best[k] * (1 + sign * step));
        const int wins = Wins(trial, games, threads, seed);
        char what[96];
        std::snprintf(what, sizeof what, "pass %d, %s %.4g", pass + 1, zm::engine::kWeightNames[k],
                      trial[k]);
        Report(what, wins, games);
        if (wins > best_wins) {
          best = trial;
          best_wins = wins;
          changed = true;
          if (!Write(best, out_path)) {
            std::fprintf(stderr, "zemmat-train: cannot write %s\n", out_path.c_str());
            return 1;
          }
          break;
        }
      }
    }
    if (!changed) step /= 2;
  }
  Report("tuned weights", best_wins, games);
  return 0;
}
