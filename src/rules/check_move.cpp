#include <bit>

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

MoveVerdict CheckMove(GameState& g) { return CheckMove(g, BoardOwners(g.PointOwner)); }

MoveVerdict CheckMove(GameState& g, const BoardOwners& owners) {
  g.MoveIsLegal = false;

  // A refused source leaves ToRow and ToCol as an earlier check set them; callers read them
  // after a scan.
  if (g.PointOwner[g.FromRow][g.FromCol] != g.CurrentPlayer) return MoveVerdict::kRefused;

  g.ToRow = g.FromRow;
  g.ToCol = static_cast<uint8_t>(g.FromCol + g.DieValue);

  if (g.ToCol == 13 && g.FromRow == g.Opponent && g.CanBearOff[g.CurrentPlayer]) {
    g.BearingOff = true;
    g.MoveIsLegal = true;
    return MoveVerdict::kBearOff;
  }
  if (g.ToCol > kColumns) {
    if (g.FromRow == g.Opponent) return MoveVerdict::kRefused;
    g.ToRow = g.Opponent;
    g.ToCol = static_cast<uint8_t>(g.ToCol - kColumns);
  }
  if (g.PointOwner[g.ToRow][g.ToCol] == g.Opponent) return MoveVerdict::kRefused;
  if (!g.HeadMoveAllowed && g.FromCol == 1 && g.FromRow == g.CurrentPlayer) {
    return MoveVerdict::kRefused;
  }
  if (!g.HomeReached[g.Opponent] && g.ToRow == g.CurrentPlayer &&
      AdjoiningOwnPoints(g, owners) > 4) {
    return MoveVerdict::kRefused;
  }
  g.MoveIsLegal = true;
  return MoveVerdict::kMove;
}

int16_t BaseScore(const GameState& g, MoveVerdict verdict) {
  if (verdict == MoveVerdict::kBearOff) return kBearOffScore;
  return g.PointOwner[g.ToRow][g.ToCol] == 0 ? g.ColumnWeight[g.ToCol] : 0;
}

void CountMove(GameState& g, int16_t score) {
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

bool CheckAndCountMove(GameState& g, const BoardOwners& owners) {
  const MoveVerdict verdict = CheckMove(g, owners);
  if (verdict == MoveVerdict::kRefused) return false;
  CountMove(g, BaseScore(g, verdict));
  return true;
}

bool CheckAndCountMove(GameState& g) { return CheckAndCountMove(g, BoardOwners(g.PointOwner)); }

}  // namespace zm
