#pragma once

// The computer's die loop, shared by its real turn and by the engine's model of it. The hooks
// carry what differs: drawing, sounds and the watcher in the real turn, nothing in the model,
// and the engine's own choice of move at the strong level.
//
// Hooks provide:
//   void Swapped();                    the one silent exchange of Dice[1] and Dice[2]
//   void LargerDieBearOff();           a checker found to bear off with a larger die
//   void Choose(GameState&);           a scan found legal moves; may replace the Best* move
//   bool Play(GameState&);             carry out the move in the registers; false: game over
//   void TurnEnd(TurnEnd);             the turn is over

#include <bit>
#include <utility>

#include "ai/ai.h"
#include "ai/engine.h"
#include "rules/game_state.h"
#include "rules/observer.h"
#include "rules/point_bits.h"
#include "rules/rules.h"

namespace zm {

// Visits the mover's points in board order, row 1 before row 2 and lower columns first, with
// FromRow and FromCol set on each, until `visit` returns true. Only the mover's points can
// move: the others are passed over as the check would refuse them, so a scan that finds
// nothing leaves the registers as a check of every point in turn leaves them, on (2, 12) with
// MoveIsLegal false. True when `visit` stopped the scan.
template <typename Visit>
bool ForEachOwnPoint(GameState& g, const BoardOwners& owners, Visit visit) {
  const uint32_t own = owners.Of(g.CurrentPlayer);
  for (uint32_t left = own; left != 0; left &= left - 1) {
    g.FromRow = PointRow(std::countr_zero(left));
    g.FromCol = PointCol(std::countr_zero(left));
    if (visit()) return true;
  }
  if (((own >> PointBit(kRows, kColumns)) & 1) == 0) {
    g.FromRow = kRows;
    g.FromCol = kColumns;
    g.MoveIsLegal = false;
  }
  return false;
}

// The check of one move as the original computer makes it: a legal move scored with its terms
// and counted. False for a refused move.
inline bool CheckAndScoreMove(GameState& g, const BoardOwners& owners) {
  const MoveVerdict verdict = CheckMove(g, owners);
  if (verdict == MoveVerdict::kRefused) return false;
  const int16_t base = BaseScore(g, verdict);
  CountMove(g, verdict == MoveVerdict::kBearOff ? base : ScoreComputerMove(g, owners, base));
  return true;
}

// The original computer's scan of the current die: every legal move scored with its terms and
// counted; the best stays in the Best* registers.
inline void ScanAllPoints(GameState& g) {
  const BoardOwners owners(g.PointOwner);
  ForEachOwnPoint(g, owners, [&] {
    CheckAndScoreMove(g, owners);
    return false;
  });
}

// False when a move bore off the computer's last checker: the game is over.
template <typename Hooks>
bool PlayComputerDice(GameState& g, bool swap_allowed, Hooks& hooks) {
  for (;;) {  // left by return; entered again once after the silent dice exchange
    const uint8_t bound = g.MovesThisTurn;
    bool exchanged = false;
    for (g.MoveIndex = 1; g.MoveIndex <= bound; ++g.MoveIndex) {
      g.BearingOff = false;
      g.DieValue = g.Dice[g.MoveIndex];
      g.LegalMoveCount = 0;
      g.BestScore = -200;
      ScanAllPoints(g);
      if (g.LegalMoveCount == 0) {
        if (swap_allowed) {
          // kept on purpose: the exchange is not shown; the dice keep their order on screen.
          std::swap(g.Dice[1], g.Dice[2]);
          swap_allowed = false;
          hooks.Swapped();
          exchanged = true;
          break;
        }
        if (!g.CanBearOff[kComputer] || !FindLargerDieBearOff(g)) {
          hooks.TurnEnd(TurnEnd::kNoMove);
          return true;
        }
        hooks.LargerDieBearOff();
      } else {
        hooks.Choose(g);
        g.BearingOff = g.BestToCol == 13;
      }
      swap_allowed = false;
      g.FromRow = g.BestFromRow;
      g.FromCol = g.BestFromCol;
      g.ToRow = g.BestToRow;
      g.ToCol = g.BestToCol;
      if (!hooks.Play(g)) return false;
    }
    if (!exchanged) break;
  }
  hooks.TurnEnd(TurnEnd::kMoves);
  return true;
}

// A planned move of the computer in place of the scan's choice: the move check itself puts it
// into the Best* registers. A move the check refuses, or none left in the plan, leaves the
// scan's choice.
inline void ChoosePlanned(GameState& g, const TurnPlan& plan, uint8_t played) {
  if (played >= plan.count) return;
  const GameState before = g;
  g.FromRow = plan.moves[played].row;
  g.FromCol = plan.moves[played].col;
  g.BestScore = INT16_MIN;
  if (!CheckAndScoreMove(g, BoardOwners(g.PointOwner))) g = before;
}

// What the computer's turn does before its first scan, once the dice are rolled: from round
// 16 on it prefers to run home rather than to build near its head.
inline void SetRoundWeights(GameState& g) {
  if (g.TurnNumber != 16) return;
  for (uint8_t k = 1; k <= 6; ++k) g.ColumnWeight[k] = 5;
  for (uint8_t k = 7; k <= kColumns; ++k) g.ColumnWeight[k] = k;
}

}  // namespace zm
