#include <bit>

#include "ai/ai.h"
#include "rules/game_state.h"
#include "rules/point_bits.h"
#include "rules/rules.h"

namespace zm {

namespace {

constexpr int16_t kBearOffScore = 15;

// Counts the mover's points adjoining the destination on its own row. The source point that
// the move empties stops the downward count, since it will no longer be the mover's.
int AdjoiningOwnPoints(const GameState& g, const BoardOwners& owners) {
  const uint8_t p = g.CurrentPlayer;
  // The mover's row, column c at bit c - 1.
  uint32_t own = (owners.Of(p) >> PointBit(p, 1)) & BitsBetween(0, kColumns);
  const int to = g.ToCol - 1;
  const int up = std::countr_one(own >> (to + 1));
  if (g.PointCount[p][g.FromCol] <= 1) own &= ~(uint32_t{1} << (g.FromCol - 1));
  const int down = to == 0 ? 0 : std::countl_one(own << (32 - to));
  return up + down;
}

}  // namespace

void CheckMove() { CheckMove(Game); }

void CheckMove(GameState& g) { CheckMove(g, BoardOwners(g.PointOwner)); }

void CheckMove(GameState& g, const BoardOwners& owners) {
  g.MoveIsLegal = false;

  // A refused source leaves ToRow and ToCol as an earlier check set them; callers read them
  // after a scan.
  if (g.PointOwner[g.FromRow][g.FromCol] != g.CurrentPlayer) return;

  g.ToRow = g.FromRow;
  g.ToCol = static_cast<uint8_t>(g.FromCol + g.DieValue);

  int16_t score = 0;
  if (g.ToCol == 13 && g.FromRow == g.Opponent && g.CanBearOff[g.CurrentPlayer]) {
    g.BearingOff = true;
    score = kBearOffScore;
  } else {
    if (g.ToCol > kColumns) {
      if (g.FromRow == g.Opponent) return;
      g.ToRow = g.Opponent;
      g.ToCol = static_cast<uint8_t>(g.ToCol - kColumns);
    }
    if (g.PointOwner[g.ToRow][g.ToCol] == g.Opponent) return;
    if (!g.HeadMoveAllowed && g.FromCol == 1 && g.FromRow == g.CurrentPlayer) return;
    if (!g.HomeReached[g.Opponent] && g.ToRow == g.CurrentPlayer &&
        AdjoiningOwnPoints(g, owners) > 4) {
      return;
    }
    score = g.PointOwner[g.ToRow][g.ToCol] == 0 ? g.ColumnWeight[g.ToCol] : 0;
    if (g.CurrentPlayer != kHuman) score = ScoreComputerMove(g, owners, score);
  }

  g.MoveIsLegal = true;
  if (g.PointCount[g.FromRow][g.FromCol] == 1) {
    score = static_cast<int16_t>(score - g.ColumnWeight[g.FromCol]);
  }
  // Strictly greater: among equal scores the move examined first stays best.
  if (score > g.BestScore) {
    g.BestScore = score;
    g.BestFromRow = g.FromRow;
    g.BestFromCol = g.FromCol;
    g.BestToRow = g.ToRow;
    g.BestToCol = g.ToCol;
  }
  ++g.LegalMoveCount;
}

}  // namespace zm
