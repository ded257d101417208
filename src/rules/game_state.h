#pragma once

// The record of a game's rules: the board, the dice, the turn and the move registers, and
// nothing of the screen. The code that plays holds one and passes it; the rules change it and
// say what happened. Indexes are 1-based as the game counts them (rows 1..2, columns 1..12,
// players 1..2, dice 1..4); element 0 of each array is unused.

#include <array>
#include <cstdint>
#include <string>

namespace zm {

inline constexpr int kRows = 2;
inline constexpr int kColumns = 12;
inline constexpr int kCheckers = 15;
// From this many checkers on its head on, the computer's rolls are adjusted.
inline constexpr uint8_t kCrowdedHead = 10;
inline constexpr uint8_t kHuman = 1;
inline constexpr uint8_t kComputer = 2;
static_assert(kRows * kColumns == 24);

template <typename T>
using PerPlayer = std::array<T, 3>;
template <typename T>
using PerColumn = std::array<T, kColumns + 1>;
template <typename T>
using PerPoint = std::array<PerColumn<T>, kRows + 1>;

struct GameState {
  // Board and players.
  PerPoint<uint8_t> PointOwner{};  // 0 empty, 1 human, 2 computer
  PerPoint<uint8_t> PointCount{};
  PerPlayer<uint8_t> Remaining{};
  PerPlayer<bool> CanBearOff{};
  PerPlayer<bool> HomeReached{};
  PerColumn<uint8_t> ColumnWeight{};

  // Dice.
  std::array<uint8_t, 5> Dice{};
  uint8_t RolledDie1 = 0;
  uint8_t RolledDie2 = 0;
  bool IsDouble = false;
  uint8_t MovesThisTurn = 0;

  // Turn and move registers.
  uint8_t TurnNumber = 0;
  uint8_t CurrentPlayer = 0;
  uint8_t Opponent = 0;
  uint8_t MoveIndex = 0;
  uint8_t DieValue = 0;
  uint8_t FromRow = 0;
  uint8_t FromCol = 0;
  uint8_t ToRow = 0;
  uint8_t ToCol = 0;
  bool HeadMoveAllowed = false;
  bool MoveIsLegal = false;
  bool BearingOff = false;
  uint8_t LegalMoveCount = 0;
  int16_t BestScore = 0;
  uint8_t BestFromRow = 0;
  uint8_t BestFromCol = 0;
  uint8_t BestToRow = 0;
  uint8_t BestToCol = 0;
};

// Checks what every operation keeps true of the board: owner 0 exactly when count 0, owners
// 0..2, each side's counts adding up to its Remaining. Returns an empty string when all holds,
// else what is wrong.
std::string CheckBoardInvariants(const GameState& g);

}  // namespace zm
