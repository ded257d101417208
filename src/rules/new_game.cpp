/*
 * Puts a record the caller owns into the opening position, overwriting the board left by an
 * earlier game.
 */
#include "rules/game_state.h"
#include "rules/rules.h"

namespace zm {

void NewGame(GameState& g) {
  g.TurnNumber = 0;
  g.ToCol = 1;
  g.ToRow = 1;
  // Different rows: the computer's head stack is drawn without a move trace.
  g.BestFromRow = 1;
  g.BestToRow = 2;

  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      g.PointOwner[r][c] = 0;
      g.PointCount[r][c] = 0;
    }
  }
  for (uint8_t r = 1; r <= kRows; ++r) {
    g.PointOwner[r][1] = r;
    g.PointCount[r][1] = kCheckers;
  }

  // Weights fall from 11 at column 1 to 6 at column 6, then stay at 5.
  for (int c = 1; c <= kColumns; ++c) {
    g.ColumnWeight[c] = static_cast<uint8_t>(c <= 6 ? 12 - c : 5);
  }

  for (uint8_t p = 1; p <= 2; ++p) {
    g.Remaining[p] = kCheckers;
    g.CanBearOff[p] = false;
    g.HomeReached[p] = false;
    // The last pass leaves player 2 as CurrentPlayer.
    g.CurrentPlayer = p;
  }
}

}  // namespace zm
