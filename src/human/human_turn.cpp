#include <bit>
#include <cstdint>
#include <vector>

#include "ai/computer_dice.h"
#include "ai/engine.h"
#include "draw/draw.h"
#include "draw/table.h"
#include "human/human.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/observer.h"
#include "rules/point_bits.h"
#include "rules/rules.h"

namespace zm {

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kTab = 9;
constexpr uint8_t kSpace = 32;
// Backspace, and Ctrl+Z as a PC keyboard gives it: the turn's latest move taken back.
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kCtrlZ = 26;

// Everything a move of the human's turn changes, as it was at the key wait before it.
struct BeforeMove {
  GameState state;
  uint8_t stack_height;
  uint16_t last_checker_x;
  uint8_t last_row;
  uint8_t last_col;
  SavedScreen picture;
};

// The turn's progress: where the previous move went, and what each move so far changed.
struct TurnSoFar {
  uint8_t last_row = 0;  // destination of the turn's previous move
  uint8_t last_col = 0;
  std::vector<BeforeMove> moves;
};

// The dice exchanged, shown in their new order, and the exchange reported.
void ShowExchange(Table& t, SwapBy by) {
  ExchangeDice(t.state);
  ShowDice(t.state);
  t.watcher().OnSwap(t.state, by);
}

// True when some point has a legal move with DieValue. Leaves FromRow/FromCol on the first
// such point, or on (2, 12) when there is none.
bool AnyLegalMove(GameState& g) {
  const BoardOwners owners(g.PointOwner);
  return ForEachOwnPoint(g, owners, [&] { return CheckAndCountMove(g, owners); });
}

enum class KeyOutcome { kAgain, kMoved, kEndTurn, kGameOver, kQuit, kUndone };

// Space: judges the point under the cursor; an accepted move is drawn and carried out.
KeyOutcome TryMove(Table& t, TurnSoFar& turn) {
  GameState& g = t.state;
  const GameState before = g;
  CheckAndCountMove(g);
  if ((!g.MoveIsLegal || g.BearingOff) && AllowLargerDieBearOff(g)) Beep(900);
  if (!g.MoveIsLegal) {
    RisingJingle();
    return KeyOutcome::kAgain;
  }
  // The judging drew nothing: the screen is still the one of the key wait.
  turn.moves.push_back({before, t.screen.StackHeight, t.screen.LastCheckerX, turn.last_row,
                        turn.last_col, SavedScreen()});
  ClearCursorStrips(t.screen);
  DrawMove(g, t.screen);
  turn.last_row = g.ToRow;
  turn.last_col = g.ToCol;
  t.watcher().OnMove(g);
  return ExecuteMove(g) ? KeyOutcome::kMoved : KeyOutcome::kGameOver;
}

// What a tap on a point stands for now: the cursor keys that carry the cursor there, then
// Space, so it sounds, draws and plays exactly as those keys would. Nothing for a point without
// the human's checkers, nor for a tap anywhere else.
std::vector<uint8_t> TapKeys(const GameState& g, KeyCode pointer) {
  const auto own_point = [&g](int row, int col) { return g.PointOwner[row][col] == kHuman; };
  const int row = PointerRow(pointer);
  const int col = PointerCol(pointer);
  if (row < 1 || row > kRows || col < 1 || col > kColumns || !own_point(row, col)) return {};
  std::vector<uint8_t> keys;
  const auto press = [&keys](uint8_t scan_code) {
    keys.push_back(0);
    keys.push_back(scan_code);
  };
  int at = g.FromCol;
  if (row != g.FromRow) {
    press(scan::kUp);  // "S": the lowest own column of the other row
    at = 1;
    while (!own_point(row, at)) ++at;
  }
  // Each press stops at the next own point: "R" towards higher columns, which is the Right
  // arrow on row 1 and the Left arrow on row 2.
  const uint8_t higher = row == 1 ? scan::kRight : scan::kLeft;
  const uint8_t lower = row == 1 ? scan::kLeft : scan::kRight;
  for (int c = at + 1; c <= col; ++c) {
    if (own_point(row, c)) press(higher);
  }
  for (int c = at - 1; c >= col; --c) {
    if (own_point(row, c)) press(lower);
  }
  keys.push_back(kSpace);
  return keys;
}

// The second code of an extended key.
KeyOutcome ExtendedKey(Table& t, uint8_t code) {
  const GameState& g = t.state;
  bool found = true;
  switch (code) {
    case scan::kF1:
      ShowHelp();
      break;
    case scan::kLeft:
      found = MoveCursor(t, g.FromRow == 1 ? "L" : "R");
      break;
    case scan::kRight:
      found = MoveCursor(t, g.FromRow == 1 ? "R" : "L");
      break;
    case scan::kUp:
    case scan::kDown:
      found = MoveCursor(t, "S");
      break;
    case scan::kHome:
      found = MoveCursor(t, "H");
      break;
    case scan::kEnd:
      found = MoveCursor(t, "E");
      break;
    case scan::kF2:
      // The hint comes with the engine's levels; at the original level F2 is any other key.
      if (t.level != Level::kOriginal) found = ShowHint(t);
      break;
    case scan::kF9:
      // kept on purpose: nothing is redrawn, so the cursor bar stays until the next placement.
      return KeyOutcome::kEndTurn;
    default:
      break;
  }
  if (!found) RisingJingle();
  return KeyOutcome::kAgain;
}

// Backspace: the record, the screen and the turn's progress back as they were before the turn's
// latest move. The turn's first key wait is as far back as it goes.
KeyOutcome TakeBack(Table& t, TurnSoFar& turn) {
  if (turn.moves.empty()) {
    RisingJingle();
    return KeyOutcome::kAgain;
  }
  const BeforeMove& before = turn.moves.back();
  t.state = before.state;
  t.screen.StackHeight = before.stack_height;
  t.screen.LastCheckerX = before.last_checker_x;
  turn.last_row = before.last_row;
  turn.last_col = before.last_col;
  before.picture.Restore();
  turn.moves.pop_back();
  t.watcher().OnUndo(t.state);
  return KeyOutcome::kUndone;
}

// Reads keys until a move is accepted or taken back, F9 ends the turn, the game ends or Esc
// quits.
KeyOutcome KeyLoop(Table& t, TurnSoFar& turn) {
  GameState& g = t.state;
  const PointerReader taps = [&g](KeyCode pointer) { return TapKeys(g, pointer); };
  for (;;) {
    g.BearingOff = false;
    const uint8_t key = ReadKey(taps);
    g.DieValue = g.Dice[g.MoveIndex];
    KeyOutcome outcome = KeyOutcome::kAgain;
    switch (key) {
      case kEsc:
        RisingJingle();
        return KeyOutcome::kQuit;
      case kTab:
        if (g.MoveIndex == 1) {
          RisingJingle();
          ShowExchange(t, SwapBy::kTab);
        }
        break;
      case kSpace:
        outcome = TryMove(t, turn);
        break;
      case kBackspace:
      case kCtrlZ:
        outcome = TakeBack(t, turn);
        break;
      case 0:
        outcome = ExtendedKey(t, ReadKey());
        break;
      default:
        break;
    }
    if (outcome != KeyOutcome::kAgain) return outcome;
  }
}

}  // namespace

TurnResult HumanTurn(Table& t) {
  GameState& g = t.state;
  g.CurrentPlayer = kHuman;
  g.Opponent = kComputer;
  ThrowDice(t);
  g.HeadMoveAllowed = true;
  const uint8_t moves = g.MovesThisTurn;
  TurnSoFar turn;
  for (g.MoveIndex = 1; g.MoveIndex <= moves; ++g.MoveIndex) {
    g.BearingOff = false;
    g.DieValue = g.Dice[g.MoveIndex];
    if (!AnyLegalMove(g) && !g.CanBearOff[kHuman]) {
      if (g.MoveIndex != 1) {
        TrillJingle();
        t.watcher().OnTurnEnd(g, TurnEnd::kNoMove);
        return TurnResult::kGoesOn;
      }
      // kept on purpose: the exchanged die is not checked; Space answers with a jingle if it
      // has no move either.
      RisingJingle();
      ShowExchange(t, SwapBy::kAuto);
      g.DieValue = g.Dice[1];
    }
    if (g.MoveIndex > 1) {
      g.ToRow = turn.last_row;
      g.ToCol = turn.last_col;
    }
    MoveCursor(t, g.CanBearOff[kHuman] || g.MoveIndex == 1 ? "H" : "O");
    KeyOutcome outcome = KeyLoop(t, turn);
    // A move taken back returns to the key wait before it, MoveIndex included.
    while (outcome == KeyOutcome::kUndone) outcome = KeyLoop(t, turn);
    switch (outcome) {
      case KeyOutcome::kEndTurn:
        t.watcher().OnTurnEnd(g, TurnEnd::kF9);
        return TurnResult::kGoesOn;
      case KeyOutcome::kGameOver:
        return TurnResult::kGameOver;
      case KeyOutcome::kQuit:
        return TurnResult::kQuit;
      default:
        break;
    }
  }
  t.watcher().OnTurnEnd(g, TurnEnd::kMoves);
  return TurnResult::kGoesOn;
}

}  // namespace zm
