#pragma once

// The empty board on a fresh headless screen, with the game record's screen, colour and strip
// fields as a new game sets them (the title animation left out), and helpers to read it.

#include <cstdint>
#include <vector>

#include "draw/draw.h"
#include "platform/graph.h"
#include "rules/game_state.h"
#include "support/headless_fixture.h"

namespace zm {

class BoardTest : public HeadlessTest {
 public:
  using Pixels = std::vector<uint8_t>;

 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetUpScreen(table.screen);
    // Rows apart: a stack drawn next gets no move trace, as after a new game.
    Game.BestFromRow = 1;
    Game.BestToRow = 2;
    DrawBoard(table.screen);
  }

  // Puts `count` checkers of `player` on the point, in the record and on the screen.
  void PutStack(int row, int col, uint8_t player, uint8_t count) {
    Game.PointOwner[row][col] = count > 0 ? player : 0;
    Game.PointCount[row][col] = count;
    // Drawn as a new game draws its heads: no move trace.
    const GameState saved = Game;
    Game.CurrentPlayer = player;
    Game.BestFromRow = 1;
    Game.BestToRow = 2;
    DrawStack(Game, table.screen, row, col, count);
    Game.CurrentPlayer = saved.CurrentPlayer;
    Game.BestFromRow = saved.BestFromRow;
    Game.BestToRow = saved.BestToRow;
  }

  static int Px(int x, int y) { return TheScreen().At(x, y); }

  static Pixels Shot() { return {TheScreen().pixels.begin(), TheScreen().pixels.end()}; }

  // Two whole pictures alike, or where the first difference lies.
  static ::testing::AssertionResult SamePicture(const Pixels& want, const Pixels& got) {
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = want.size(); i-- > 0;) {
      if (want[i] != got[i]) {
        ++differing;
        first = i;
      }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const int x = static_cast<int>(first % kScreenWidth);
    const int y = static_cast<int>(first / kScreenWidth);
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << x << ", " << y << "): expected "
           << int{want[first]} << ", got " << int{got[first]};
  }
};

}  // namespace zm
