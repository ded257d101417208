#include <bit>
#include <vector>

#include "ai/engine.h"
#include "draw/draw.h"
#include "human/human.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/point_bits.h"
#include "rules/rules.h"
#include "shell/observer.h"
#include "shell/shell.h"

namespace zm {

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kTab = 9;
constexpr uint8_t kSpace = 32;

// Shows Dice[2], Dice[1] as the new order; ShowDice stores them back as Dice[1], Dice[2].
void ExchangeDice(SwapBy by) {
  GameState& g = Game;
  g.RolledDie1 = g.Dice[2];
  g.RolledDie2 = g.Dice[1];
  ShowDice();
  Observer().OnSwap(by);
}

// True when some point has a legal move with DieValue. Leaves FromRow/FromCol on the first
// such point, or on (2, 12) when there is none. Only the mover's own points can move.
bool AnyLegalMove() {
  GameState& g = Game;
  const BoardOwners owners(g.PointOwner);
  for (uint32_t own = owners.Of(g.CurrentPlayer); own != 0; own &= own - 1) {
    g.FromRow = PointRow(std::countr_zero(own));
    g.FromCol = PointCol(std::countr_zero(own));
    CheckMove(g, owners);
    if (g.MoveIsLegal) return true;
  }
  g.FromRow = kRows;
  g.FromCol = kColumns;
  g.MoveIsLegal = false;
  return false;
}

// Space: judges the point under the cursor; an accepted move is drawn and carried out.
bool TryMove(uint8_t& last_row, uint8_t& last_col) {
  GameState& g = Game;
  CheckMove();
  if (!g.MoveIsLegal || g.BearingOff) AllowLargerDieBearOff();
  if (!g.MoveIsLegal) {
    RisingJingle();
    return false;
  }
  ClearCursorStrips();
  DrawMove();
  last_row = g.ToRow;
  last_col = g.ToCol;
  Observer().OnMove();
  ExecuteMove();
  return true;
}

bool OwnPoint(int row, int col) { return Game.PointOwner[row][col] == kHuman; }

// What a tap on a point stands for now: the cursor keys that carry the cursor there, then
// Space, so it sounds, draws and plays exactly as those keys would. Nothing for a point without
// the human's checkers, nor for a tap anywhere else.
std::vector<uint8_t> TapKeys(KeyCode pointer) {
  const GameState& g = Game;
  const int row = PointerRow(pointer);
  const int col = PointerCol(pointer);
  if (row < 1 || row > kRows || col < 1 || col > kColumns || !OwnPoint(row, col)) return {};
  std::vector<uint8_t> keys;
  const auto press = [&keys](uint8_t scan_code) {
    keys.push_back(0);
    keys.push_back(scan_code);
  };
  int at = g.FromCol;
  if (row != g.FromRow) {
    press(scan::kUp);  // "S": the lowest own column of the other row
    at = 1;
    while (!OwnPoint(row, at)) ++at;
  }
  // Each press stops at the next own point: "R" towards higher columns, which is the Right
  // arrow on row 1 and the Left arrow on row 2.
  const uint8_t higher = row == 1 ? scan::kRight : scan::kLeft;
  const uint8_t lower = row == 1 ? scan::kLeft : scan::kRight;
  for (int c = at + 1; c <= col; ++c) {
    if (OwnPoint(row, c)) press(higher);
  }
  for (int c = at - 1; c >= col; --c) {
    if (OwnPoint(row, c)) press(lower);
  }
  keys.push_back(kSpace);
  return keys;
}

enum class KeyOutcome { kAgain, kMoved, kEndTurn };

// The second code of an extended key.
KeyOutcome ExtendedKey(uint8_t code) {
  GameState& g = Game;
  switch (code) {
    case scan::kF1:
      ShowHelp();
      break;
    case scan::kLeft:
      MoveCursor(g.FromRow == 1 ? "L" : "R");
      break;
    case scan::kRight:
      MoveCursor(g.FromRow == 1 ? "R" : "L");
      break;
    case scan::kUp:
    case scan::kDown:
      MoveCursor("S");
      break;
    case scan::kHome:
      MoveCursor("H");
      break;
    case scan::kEnd:
      MoveCursor("E");
      break;
    case scan::kF2:
      // The hint is part of the strong level; at the original level F2 is any other key.
      if (ComputerLevel() == Level::kStrong) ShowHint();
      break;
    case scan::kF9:
      // kept on purpose: nothing is redrawn, so the cursor bar stays until the next placement.
      return KeyOutcome::kEndTurn;
    default:
      break;
  }
  if (g.CursorNotFound) RisingJingle();
  return KeyOutcome::kAgain;
}

// Reads keys until a move is accepted (kMoved) or F9 ends the turn (kEndTurn).
KeyOutcome KeyLoop(uint8_t& last_row, uint8_t& last_col) {
  GameState& g = Game;
  for (;;) {
    g.CursorNotFound = false;
    g.BearingOff = false;
    const uint8_t key = ReadKey(TapKeys);
    g.DieValue = g.Dice[g.MoveIndex];
    switch (key) {
      case kEsc:
        RisingJingle();
        CloseGraph();
        ExitProcess(0);
      case kTab:
        if (g.MoveIndex == 1) {
          RisingJingle();
          ExchangeDice(SwapBy::kTab);
        }
        break;
      case kSpace:
        if (TryMove(last_row, last_col)) return KeyOutcome::kMoved;
        break;
      case 0: {
        const KeyOutcome outcome = ExtendedKey(ReadKey());
        if (outcome != KeyOutcome::kAgain) return outcome;
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

void HumanTurn() {
  GameState& g = Game;
  g.CurrentPlayer = kHuman;
  g.Opponent = kComputer;
  RollDice();
  g.HeadMoveAllowed = true;
  const uint8_t moves = g.MovesThisTurn;
  uint8_t last_row = 0;  // destination of the turn's previous move
  uint8_t last_col = 0;
  for (g.MoveIndex = 1; g.MoveIndex <= moves; ++g.MoveIndex) {
    g.BearingOff = false;
    g.DieValue = g.Dice[g.MoveIndex];
    if (!AnyLegalMove() && !g.CanBearOff[kHuman]) {
      if (g.MoveIndex != 1) {
        TrillJingle();
        Observer().OnTurnEnd(TurnEnd::kNoMove);
        return;
      }
      // kept on purpose: the exchanged die is not checked; Space answers with a jingle if it
      // has no move either.
      RisingJingle();
      ExchangeDice(SwapBy::kAuto);
      g.DieValue = g.Dice[1];
    }
    if (g.MoveIndex > 1) {
      g.ToRow = last_row;
      g.ToCol = last_col;
    }
    MoveCursor(g.CanBearOff[kHuman] || g.MoveIndex == 1 ? "H" : "O");
    if (KeyLoop(last_row, last_col) == KeyOutcome::kEndTurn) {
      Observer().OnTurnEnd(TurnEnd::kF9);
      return;
    }
  }
  Observer().OnTurnEnd(TurnEnd::kMoves);
}

}  // namespace zm
