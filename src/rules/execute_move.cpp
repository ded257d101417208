#include "rules/game_state.h"
#include "rules/rules.h"

namespace zm {

namespace {

// True when no checker of `player` stands outside its home quarter: none on its own row, none
// on columns 1..6 of the other row.
bool AllHome(const GameState& g, uint8_t player, uint8_t other) {
  for (uint8_t col = 1; col <= kColumns; ++col) {
    if (g.PointOwner[player][col] == player) return false;
  }
  for (uint8_t col = 1; col <= 6; ++col) {
    if (g.PointOwner[other][col] == player) return false;
  }
  return true;
}

}  // namespace

bool ExecuteMove(GameState& g) {
  const uint8_t p = g.CurrentPlayer;

  if (--g.PointCount[g.FromRow][g.FromCol] == 0) g.PointOwner[g.FromRow][g.FromCol] = 0;

  if (g.BearingOff) return --g.Remaining[p] != 0;

  ++g.PointCount[g.ToRow][g.ToCol];
  g.PointOwner[g.ToRow][g.ToCol] = p;

  if (g.FromCol == 1 && g.FromRow == p) g.HeadMoveAllowed = false;
  // A double in the first round lets a second checker leave the head.
  if (g.IsDouble && g.TurnNumber == 1 && g.MoveIndex == 1) g.HeadMoveAllowed = true;

  // Both flags, once set, hold for the rest of the game.
  if (g.CanBearOff[p]) return true;
  if (g.ToRow == g.Opponent && g.ToCol > 6) g.HomeReached[p] = true;
  if (AllHome(g, p, g.Opponent)) g.CanBearOff[p] = true;
  return true;
}

bool FindLargerDieBearOff(GameState& g) {
  g.BearingOff = false;
  // From the column the die bears off exactly towards the edge: the lowest column a checker
  // can leave from. Lower columns are not considered.
  for (uint8_t col = 13 - g.DieValue; col <= kColumns; ++col) {
    if (g.PointOwner[1][col] != g.CurrentPlayer) continue;
    // BestToRow and BestToCol keep the last best move: the move trace compares BestToRow.
    g.BestFromRow = 1;
    g.BestFromCol = col;
    g.BearingOff = true;
    return true;
  }
  return false;
}

bool AllowLargerDieBearOff(GameState& g) {
  g.BearingOff = false;
  // kept on purpose: any checker whose column and die reach past the edge may leave, whatever
  // stands on lower columns.
  if (g.CanBearOff[g.CurrentPlayer] && g.FromCol + g.DieValue >= 13) {
    g.MoveIsLegal = true;
    g.BearingOff = true;
  }
  return g.BearingOff;
}

}  // namespace zm
