#include "rules/game_state.h"

namespace zm {

GameState Game;

std::string CheckBoardInvariants(const GameState& g) {
  PerPlayer<int> on_board{};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const int owner = g.PointOwner[r][c];
      const int count = g.PointCount[r][c];
      const std::string at = "(" + std::to_string(r) + ", " + std::to_string(c) + ")";
      if (owner > 2) return "owner " + std::to_string(owner) + " at " + at;
      if ((owner == 0) != (count == 0)) {
        return "owner " + std::to_string(owner) + " with count " + std::to_string(count) + " at " +
               at;
      }
      on_board[owner] += count;
    }
  }
  for (int p = 1; p <= 2; ++p) {
    if (on_board[p] != g.Remaining[p]) {
      return "player " + std::to_string(p) + " has " + std::to_string(on_board[p]) +
             " checkers on the board but Remaining " + std::to_string(g.Remaining[p]);
    }
  }
  return {};
}

}  // namespace zm
