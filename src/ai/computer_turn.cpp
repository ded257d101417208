#include <array>
#include <string>
#include <utility>

#include "ai/ai.h"
#include "draw/draw.h"
#include "platform/graph.h"
#include "rules/game_state.h"
#include "rules/rules.h"
#include "shell/observer.h"

namespace zm {

namespace {

void ShowTurnNumber() {
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  SetFillStyle(kSolidFill, 4);
  SetColor(10);
  auto draw = [](int x, int y) {
    Bar(x, y, x + 90, y + 25);
    OutTextXY(x + 30, y + 5, std::to_string(Game.TurnNumber));
  };
  // The box and its number are drawn once per number and stamped from then on: every game
  // counts through the same numbers.
  static std::array<KeptDrawing, 256> kept;
  KeptDrawing& box = kept[Game.TurnNumber];
  if (!box.kept() && !box.Record(520, 162, draw)) {
    draw(520, 162);
    return;
  }
  box.Stamp(520, 162);
}

// Judges every point with the current die; the best move stays in the Best* registers.
void ScanAllPoints() {
  GameState& g = Game;
  for (uint8_t row = 1; row <= kRows; ++row) {
    for (uint8_t col = 1; col <= kColumns; ++col) {
      g.FromRow = row;
      g.FromCol = col;
      CheckMove();
    }
  }
}

// Draws the chosen move from the counts as they stand, then carries it out.
void PlayChosenMove() {
  GameState& g = Game;
  g.FromRow = g.BestFromRow;
  g.FromCol = g.BestFromCol;
  g.ToRow = g.BestToRow;
  g.ToCol = g.BestToCol;
  DrawMove();
  Observer().OnMove();
  ExecuteMove();
}

}  // namespace

void ComputerTurn() {
  GameState& g = Game;
  g.CurrentPlayer = kComputer;
  g.Opponent = kHuman;
  bool swap_allowed = true;
  g.HeadMoveAllowed = true;
  ShowTurnNumber();
  RollDice();
  if (g.TurnNumber == 16) {
    // From now on the computer prefers to run home rather than to build near its head.
    for (uint8_t k = 1; k <= 6; ++k) g.ColumnWeight[k] = 5;
    for (uint8_t k = 7; k <= kColumns; ++k) g.ColumnWeight[k] = k;
  }

  for (;;) {  // left by return; entered again once after the silent dice exchange
    const uint8_t bound = g.MovesThisTurn;
    bool exchanged = false;
    for (g.MoveIndex = 1; g.MoveIndex <= bound; ++g.MoveIndex) {
      g.BearingOff = false;
      g.DieValue = g.Dice[g.MoveIndex];
      g.LegalMoveCount = 0;
      g.BestScore = -200;
      ScanAllPoints();
      if (g.LegalMoveCount == 0) {
        if (swap_allowed) {
          // kept on purpose: the exchange is not shown; the dice keep their order on screen.
          std::swap(g.Dice[1], g.Dice[2]);
          swap_allowed = false;
          Observer().OnSwap(SwapBy::kComputer);
          exchanged = true;
          break;
        }
        if (!g.CanBearOff[kComputer]) {
          Observer().OnTurnEnd(TurnEnd::kNoMove);
          return;
        }
        FindLargerDieBearOff();
        if (!g.BearingOff) {
          Observer().OnTurnEnd(TurnEnd::kNoMove);
          return;
        }
      } else {
        g.BearingOff = g.BestToCol == 13;
      }
      swap_allowed = false;
      PlayChosenMove();
    }
    if (!exchanged) break;
  }
  Observer().OnTurnEnd(TurnEnd::kMoves);
}

}  // namespace zm
