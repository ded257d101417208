// zemmat-calibrate: does the review's winning chance mean what it says? Plays games with the
// engine on the human's side against the original computer, notes the chance the review would
// show before each of the human's rolls, and counts, in tenths of that chance, how many of
// those games the human went on to win.
//
// The dice come from the game's own generator seeded from 2^40 + --seed upwards, apart from
// the trainer's (its own generator, from seed 1 upwards) and from the runner's small seeds.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ai/engine.h"
#include "ai/review.h"
#include "rules/game_state.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace {

constexpr uint64_t kSeedBase = uint64_t{1} << 40;

bool calibrated = false;  // bucket the review's calibrated chance instead of the engine's own
constexpr int kFitBins = 20;

struct Bucket {
  long positions = 0;
  double predicted = 0;  // the sum of the chances shown
  long won = 0;          // positions whose game the human won
};

// One game: the chances shown before each human roll, and whether the human won.
void PlayGame(zm::Engine& engine, uint64_t seed, std::vector<Bucket>& buckets) {
  zm::Random random(kSeedBase + seed);
  auto die = [&random] { return static_cast<uint8_t>(random.Below(6) + 1); };
  zm::GameState g;
  zm::NewGame(g);
  std::vector<double> chances;
  bool won = false;
  for (int round = 0; round < 400; ++round) {
    const uint8_t c1 = die(), c2 = die();
    if (!zm::PlayOriginalComputer(g, c1, c2)) break;
    const double raw = engine.HumanWinChance(g);
    chances.push_back(calibrated ? zm::CalibratedChance(raw) : raw);
    const uint8_t h1 = die(), h2 = die();
    zm::StartHumanTurn(g, h1, h2);
    const zm::TurnPlan plan = engine.PlanHumanTurn(g);
    if (!zm::PlayHumanPlan(g, h1, h2, plan)) {
      won = true;
      break;
    }
  }
  for (const double p : chances) {
    Bucket& b = buckets[std::min(kFitBins - 1, static_cast<int>(p * kFitBins))];
    ++b.positions;
    b.predicted += p;
    b.won += won;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int games = 1000, threads = 4;
  uint64_t seed = 1;
  bool fit = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--fit")) fit = true;
    if (!std::strcmp(argv[i], "--calibrated")) calibrated = true;
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--games")) games = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--threads")) threads = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  if (games < 1 || threads < 1) {
    std::fprintf(stderr,
                 "usage: zemmat-calibrate [--games G] [--threads T] [--seed S] "
                 "[--calibrated | --fit]\n");
    return 2;
  }
  std::atomic<int> next{0};
  std::vector<std::vector<Bucket>> per_thread(threads, std::vector<Bucket>(kFitBins));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      zm::Engine engine;
      for (int i; (i = next++) < games;) PlayGame(engine, seed + uint64_t(i), per_thread[t]);
    });
  }
  for (std::thread& w : workers) w.join();
  std::vector<Bucket> fine(kFitBins);
  for (const auto& buckets : per_thread) {
    for (int k = 0; k < kFitBins; ++k) {
      fine[k].positions += buckets[k].positions;
      fine[k].predicted += buckets[k].predicted;
      fine[k].won += buckets[k].won;
    }
  }
  if (fit) {
    // The map the review ships: through each twentieth's mean chance shown and the share won
    // there, made non-decreasing by pooling neighbours that go the wrong way.
    struct Knot {
      double shown, won, weight;
    };
    std::vector<Knot> knots;
    for (const Bucket& b : fine) {
      if (b.positions == 0) continue;
      knots.push_back(
          {b.predicted / b.positions, double(b.won) / b.positions, double(b.positions)});
      while (knots.size() > 1 && knots[knots.size() - 2].won > knots.back().won) {
        Knot top = knots.back();
        knots.pop_back();
        Knot& below = knots.back();
        const double w = below.weight + top.weight;
        below = {(below.shown * below.weight + top.shown * top.weight) / w,
                 (below.won * below.weight + top.won * top.weight) / w, w};
      }
    }
    std::printf("constexpr Knot kCalibration[] = {\n    {0, 0},\n");
    for (const Knot& k : knots) std::printf("    {%.4f, %.4f},\n", k.shown, k.won);
    std::printf("    {1, 1},\n};\n");
    return 0;
  }
  std::vector<Bucket> total(10);
  for (int k = 0; k < kFitBins; ++k) {
    Bucket& t = total[k * 10 / kFitBins];
    t.positions += fine[k].positions;
    t.predicted += fine[k].predicted;
    t.won += fine[k].won;
  }
  long all = 0;
  for (const Bucket& b : total) all += b.positions;
  std::printf("%d games, %ld positions (before each roll of the human), seeds %llu..%llu, %s\n\n",
              games, all, static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(seed + uint64_t(games) - 1),
              calibrated ? "the review's calibrated chance" : "the engine's own chance");
  std::printf("| chance shown | positions | mean shown | won | off by |\n");
  std::printf("|---|---:|---:|---:|---:|\n");
  for (int k = 0; k < 10; ++k) {
    const Bucket& b = total[k];
    if (b.positions == 0) {
      std::printf("| %d-%d %% | 0 | | | |\n", 10 * k, 10 * k + 10);
      continue;
    }
    const double shown = 100 * b.predicted / b.positions, real = 100.0 * b.won / b.positions;
    std::printf("| %d-%d %% | %ld | %.1f %% | %.1f %% | %+.1f |\n", 10 * k, 10 * k + 10,
                b.positions, shown, real, real - shown);
  }
  return 0;
}
