#include "rules/game_state.h"

#include <cstdio>

#include "rules/point_bits.h"

namespace zm {

namespace {

// The same checks without saying what is wrong: asked after every move.
bool BoardHolds(const GameState& g) {
  const BoardTally t(g);
  return t.owned == kAllPoints && t.empty == t.zero && t.checkers[kHuman] == g.Remaining[kHuman] &&
         t.checkers[kComputer] == g.Remaining[kComputer];
}

}  // namespace

std::string CheckBoardInvariants(const GameState& g) {
  if (BoardHolds(g)) return {};
  // snprintf rather than string concatenation: GCC 12 at -O2 reports a false -Wrestrict there.
  char why[96];
  PerPlayer<int> on_board{};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const int owner = g.PointOwner[r][c];
      const int count = g.PointCount[r][c];
      if (owner > 2 || (owner == 0) != (count == 0)) {
        std::snprintf(why, sizeof why, "owner %d with count %d at (%d, %d)", owner, count, r, c);
        return why;
      }
      on_board[owner] += count;
    }
  }
  for (int p = 1; p <= 2; ++p) {
    if (on_board[p] != g.Remaining[p]) {
      std::snprintf(why, sizeof why, "player %d has %d checkers on the board but Remaining %d", p,
                    on_board[p], g.Remaining[p]);
      return why;
    }
  }
  return {};
}

}  // namespace zm
