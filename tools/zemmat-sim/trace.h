#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <utility>

#include "rules/game_state.h"
#include "rules/observer.h"

namespace zm::sim {

// Thrown after the board of the last round that the limit allows; ends that game unfinished.
struct RoundLimit {};
// Thrown when an invariant of the board breaks.
struct InvariantBroken {
  std::string what;
};

// Watches one game: writes its trace, hands out scripted rolls, counts rounds and checks the
// board after every move. Every call after a move (the next move, the turn's end, the game's
// end) checks the board first; the runner calls Check once more when the game stops, which
// covers a move followed by Esc or by the end of the key script.
class GameWatcher : public GameObserver {
 public:
  // Watches the game whose record is `state`.
  GameWatcher(const GameState& state, int game, std::ostream* trace,
              std::deque<std::pair<uint8_t, uint8_t>> dice, int max_rounds);

  void OnRawRoll(const GameState& g, uint8_t& die1, uint8_t& die2) override;
  void OnRoll(const GameState& g, uint8_t raw1, uint8_t raw2) override;
  void OnSwap(const GameState& g, SwapBy by) override;
  void OnMove(const GameState& g) override;
  void OnTurnEnd(const GameState& g, TurnEnd reason) override;
  void OnUndo(const GameState& g) override;
  void OnBoard(const GameState& g) override;
  void OnGameEnd(const GameState& g, std::string_view verdict) override;

  // The record of the game watched, as it stands.
  const GameState& state() const { return state_; }
  int rounds() const { return rounds_; }
  bool human_turn() const { return human_turn_; }
  uint8_t winner() const { return winner_; }

  // Throws InvariantBroken when the board, Remaining or the flags are not as the rules keep
  // them, or the flags went back since the previous check.
  void Check();

 private:
  void CheckPlayers();

  const GameState& state_;
  int game_;
  std::ostream* trace_;
  std::deque<std::pair<uint8_t, uint8_t>> dice_;
  int max_rounds_;
  int rounds_ = 0;
  bool human_turn_ = false;
  uint8_t winner_ = 0;
  // What the previous check saw of the flags and Remaining, which may only grow or shrink.
  struct Kept {
    PerPlayer<bool> CanBearOff{};
    PerPlayer<bool> HomeReached{};
    PerPlayer<uint8_t> Remaining{};
  };
  Kept last_;
  bool have_last_ = false;
};

}  // namespace zm::sim
