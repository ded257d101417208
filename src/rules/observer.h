#pragma once

// Moments of a game that a watcher may want to see (the headless runner writes its trace from
// them). The turns call them at fixed points with the record as it stands, and they change
// nothing in it; the default watcher does nothing at all.

#include <cstdint>
#include <string_view>

namespace zm {

struct GameState;

enum class SwapBy { kComputer, kTab, kAuto };
enum class TurnEnd { kMoves, kNoMove, kF9 };

class GameObserver {
 public:
  virtual ~GameObserver() = default;
  // The two values just drawn for a roll, before the computer's head adjustment. The watcher
  // may replace them (a scripted roll).
  virtual void OnRawRoll(const GameState& /*g*/, uint8_t& /*die1*/, uint8_t& /*die2*/) {}
  // The roll as it will be played: Dice[1..MovesThisTurn].
  virtual void OnRoll(const GameState& /*g*/, uint8_t /*raw1*/, uint8_t /*raw2*/) {}
  // Dice[1] and Dice[2] were exchanged.
  virtual void OnSwap(const GameState& /*g*/, SwapBy /*by*/) {}
  // A move is about to be carried out (registers set, board not yet changed).
  virtual void OnMove(const GameState& /*g*/) {}
  virtual void OnTurnEnd(const GameState& /*g*/, TurnEnd /*reason*/) {}
  // The turn's latest move was taken back: the record is again as it was before that move.
  virtual void OnUndo(const GameState& /*g*/) {}
  // A turn returned to the main loop.
  virtual void OnBoard(const GameState& /*g*/) {}
  // The game is over; the verdict text in code page 866.
  virtual void OnGameEnd(const GameState& /*g*/, std::string_view /*verdict*/) {}

  // The watcher that watches nothing.
  static GameObserver& Silent();
};

}  // namespace zm
