#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "ai/engine.h"
#include "platform/backend.h"

namespace zm::sim {

class GameWatcher;

// The runner's own random numbers, apart from the game's, so a player never changes the dice.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint32_t Below(uint32_t n);

 private:
  uint64_t state_;
};

// Plays the human side sensibly: moves the cursor with the cursor keys to a point whose move
// Space accepts, chosen at random, and presses Space; F9 when there is none; now and then Tab
// at the first move.
class AutoPlayer {
 public:
  AutoPlayer(uint64_t seed, const GameWatcher& watcher) : rng_(seed), watcher_(watcher) {}
  std::optional<KeyCode> NextKey(bool blocking);

 private:
  void Plan();
  Rng rng_;
  const GameWatcher& watcher_;
  std::deque<KeyCode> planned_;
  std::pair<int, int> planned_move_{-1, -1};  // (round, move index) of the last Space plan
  int space_plans_ = 0;                       // plans ending in Space for that move
};

// Plans the human's whole turn from its first key, the record as the turn stands there: the
// die of MoveIndex 1 next, the dice as the game shows them.
using TurnPlanner = std::function<TurnPlan(const GameState&)>;

// Plays the human side by whole-turn plans: at the first key of a turn it asks its planner for
// the turn, then presses Tab if the plan plays the dice the other way round, moves the cursor
// to each planned point with the cursor keys and presses Space, and F9 where the plan gives up.
class PlanPlayer {
 public:
  PlanPlayer(const GameWatcher& watcher, TurnPlanner planner)
      : watcher_(watcher), planner_(std::move(planner)) {}
  std::optional<KeyCode> NextKey(bool blocking);
  // The Spaces the game refused: a planned move its rules would not play.
  long refused_spaces() const { return refused_spaces_; }

 private:
  void Plan();
  const GameWatcher& watcher_;
  TurnPlanner planner_;
  std::deque<KeyCode> planned_;
  TurnPlan plan_;
  int plan_round_ = -1;
  bool tab_pending_ = false;
  std::pair<int, int> planned_move_{-1, -1};  // (round, move index) of the last Space plan
  int space_plans_ = 0;
  long refused_spaces_ = 0;
};

// The strong player's plan, at the engine's own default search.
TurnPlanner EnginePlanner();
// A play drawn uniformly among the turn's distinct plays, from the runner's own numbers.
TurnPlanner RandomPlanner(uint64_t seed);
// The original computer's own choice, made for the human's side (greedy.h).
TurnPlanner GreedyPlanner();

// Presses random keys of every kind the game knows, and others, never Esc.
class MonkeyPlayer {
 public:
  explicit MonkeyPlayer(uint64_t seed) : rng_(seed) {}
  std::optional<KeyCode> NextKey(bool blocking);

 private:
  Rng rng_;
};

}  // namespace zm::sim
