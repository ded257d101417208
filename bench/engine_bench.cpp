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

// One game from `seed`, the engine on the human's side: `computer(engine, g, c1, c2, rng)`
// plays the computer's roll (false when it bore off its last checker), `human(engine, g)` plans
// the human's turn. True when the human won.
template <typename Computer, typename Human>
bool HumanWins(uint64_t seed, Computer&& computer, Human&& human) {
  std::mt19937_64 rng(seed);
  auto die = [&rng] { return static_cast<uint8_t>(rng() % 6 + 1); };
  zm::Engine engine;  // one a game, as the game holds it
  zm::GameState g;
  zm::NewGame(g);
  for (int round = 0; round < 400; ++round) {
    const uint8_t c1 = die(), c2 = die();
    if (!computer(engine, g, c1, c2, rng)) return false;
    const uint8_t h1 = die(), h2 = die();
    zm::StartHumanTurn(g, h1, h2);
    if (!zm::PlayHumanPlan(g, h1, h2, human(engine, g))) return true;
  }
  return false;
}

// `g` set up as the computer's turn sets it up for the roll (c1, c2), on a copy.
zm::GameState ComputerTurnStart(zm::GameState g, uint8_t c1, uint8_t c2) {
  ++g.TurnNumber;
  zm::StartComputerTurn(g, c1, c2);
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 100;
  Timing human, hint, computer;
  int wins = 0;
  for (int game = 0; game < games; ++game) {
    wins += HumanWins(
        0xBE7C4 + game,
        [&](zm::Engine& engine, zm::GameState& g, uint8_t c1, uint8_t c2, auto&) {
          // The strong computer's plan for this roll, timed; the original computer plays it.
          const zm::GameState c = ComputerTurnStart(g, c1, c2);
          computer.Add(Timed([&] { engine.PlanComputerTurn(c); }));
          return zm::PlayOriginalComputer(g, c1, c2);
        },
        [&](zm::Engine& engine, const zm::GameState& g) {
          zm::TurnPlan plan;
          human.Add(Timed([&] { plan = engine.PlanHumanTurn(g); }));
          hint.Add(Timed([&] { engine.HintPoint(g); }));
          return plan;
        });
  }
  std::printf("%d games, the engine won %d\n", games, wins);
  human.Print("the engine's whole human turn:");
  hint.Print("the hint (F2):");
  computer.Print("the strong computer's turn:");

  Timing strong, beginner;
  wins = 0;
  for (int game = 0; game < games; ++game) {
    wins += HumanWins(
        0x57A0 + game,
        [&](zm::Engine& engine, zm::GameState& g, uint8_t c1, uint8_t c2, auto& rng) {
          const zm::GameState c = ComputerTurnStart(g, c1, c2);
          zm::TurnPlan plan;
          strong.Add(Timed([&] { plan = engine.PlanComputerTurn(c); }));
          beginner.Add(Timed([&] { engine.PlanGentleTurn(c, rng()); }));
          return zm::PlayComputerPlan(g, c1, c2, plan);
        },
        [](zm::Engine& engine, const zm::GameState& g) { return engine.PlanHumanTurn(g); });
  }
  std::printf("%d games against the strong computer, the engine won %d\n", games, wins);
  strong.Print("the strong computer's own turn:");
  beginner.Print("the beginner's turn, there:");
  return 0;
}
