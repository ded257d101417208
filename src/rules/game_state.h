#pragma once

// The one record that holds the whole state of a game. Every operation reads and writes it
// directly. Indexes are 1-based as the game counts them (rows 1..2, columns 1..12, players
// 1..2, dice 1..4); element 0 of each array is unused.

#include <array>
#include <cstdint>
#include <string>

namespace zm {

inline constexpr int kRows = 2;
inline constexpr int kColumns = 12;
inline constexpr int kCheckers = 15;
inline constexpr uint8_t kCrowdedHead =
    10;  // from this many on its head, the computer's rolls are adjusted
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
  PerPlayer<uint8_t> CheckerFill{};
  PerPlayer<uint8_t> CheckerEdge{};
  PerColumn<uint8_t> ColumnWeight{};
  std::array<uint16_t, kRows + 1> CursorY{};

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
  bool CursorNotFound = false;

  // Screen.
  uint16_t MaxX = 0;
  uint16_t MaxY = 0;
  uint16_t CenterX = 0;
  uint16_t CenterY = 0;

  // Values of single operations: the count read just before a stack is redrawn, and the x of
  // the point whose stack was erased last (where a move trace starts).
  uint8_t StackHeight = 0;
  uint16_t LastCheckerX = 0;
};

// The game's record, for the whole run.
extern GameState Game;

// Checks what every operation keeps true of the board: owner 0 exactly when count 0, owners
// 0..2, each side's counts adding up to its Remaining. Returns an empty string when all holds,
// else what is wrong.
std::string CheckBoardInvariants(const GameState& g);

// Puts a fresh game into Game and brings up the opening screens.
void NewGame();
// The part of NewGame that sets Game's screen fields (size, centre, cursor strips) and the
// players' colours, with the best-move rows apart so a stack drawn next gets no move trace.
void SetNewGameScreenFields();

}  // namespace zm
