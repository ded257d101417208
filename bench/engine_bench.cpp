// The engine's time per turn, natively and (built with emscripten, run by node) as the page
// runs it: games of the engine on the human's side against the original computer, with the
// strong computer's plan and the hint timed on the same positions; then games of the engine
// against the strong computer, whose own positions (its head held crowded, its rolls doubled)
// give it the most plays to weigh, with the beginner's plan timed on the same positions.
//   engine_bench [GAMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "ai/engine.h"
#include "rules/game_state.h"
#include "rules/rules.h"

namespace {

struct Timing {
  double total_ms = 0;
  double worst_ms = 0;
  long turns = 0;
  void Add(double ms) {
    total_ms += ms;
    worst_ms = std::max(worst_ms, ms);
    ++turns;
  }
  void Print(const char* what) const {
    std::printf("%-34s mean %.2f ms, worst %.1f ms over %ld turns\n", what,
                turns ? total_ms / turns : 0.0, worst_ms, turns);
  }
};

template <typename F>
double Timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 100;
  Timing human, hint, computer;
  int wins = 0;
  for (int game = 0; game < games; ++game) {
    std::mt19937_64 rng(0xBE7C4 + game);
    auto die = [&rng] { return static_cast<uint8_t>(rng() % 6 + 1); };
    zm::Engine engine;  // one a game, as the game holds it
    zm::GameState g;
    zm::NewGame(g);
    for (int round = 0; round < 400; ++round) {
      const uint8_t c1 = die(), c2 = die();
      // The strong computer's plan for this roll, on a copy set up as its turn sets it up.
      zm::GameState c = g;
      ++c.TurnNumber;
      zm::StartComputerTurn(c, c1, c2);
      computer.Add(Timed([&] { engine.PlanComputerTurn(c); }));
      if (!zm::PlayOriginalComputer(g, c1, c2)) break;

      const uint8_t h1 = die(), h2 = die();
      zm::StartHumanTurn(g, h1, h2);
      zm::TurnPlan plan;
      human.Add(Timed([&] { plan = engine.PlanHumanTurn(g); }));
      hint.Add(Timed([&] { engine.HintPoint(g); }));
      if (!zm::PlayHumanPlan(g, h1, h2, plan)) {
        ++wins;
        break;
      }
    }
  }
  std::printf("%d games, the engine won %d\n", games, wins);
  human.Print("the engine's whole human turn:");
  hint.Print("the hint (F2):");
  computer.Print("the strong computer's turn:");

  Timing strong, beginner;
  wins = 0;
  for (int game = 0; game < games; ++game) {
    std::mt19937_64 rng(0x57A0 + game);
    auto die = [&rng] { return static_cast<uint8_t>(rng() % 6 + 1); };
    zm::Engine engine;
    zm::GameState g;
    zm::NewGame(g);
    for (int round = 0; round < 400; ++round) {
      const uint8_t c1 = die(), c2 = die();
      zm::GameState c = g;
      ++c.TurnNumber;
      zm::StartComputerTurn(c, c1, c2);
      zm::TurnPlan plan;
      strong.Add(Timed([&] { plan = engine.PlanComputerTurn(c); }));
      beginner.Add(Timed([&] { engine.PlanGentleTurn(c, rng()); }));
      if (!zm::PlayComputerPlan(g, c1, c2, plan)) break;

      const uint8_t h1 = die(), h2 = die();
      zm::StartHumanTurn(g, h1, h2);
      if (!zm::PlayHumanPlan(g, h1, h2, engine.PlanHumanTurn(g))) {
        ++wins;
        break;
      }
    }
  }
  std::printf("%d games against the strong computer, the engine won %d\n", games, wins);
  strong.Print("the strong computer's own turn:");
  beginner.Print("the beginner's turn, there:");
  return 0;
}
