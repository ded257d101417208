// Checker stacks on the board: their shape and colours, erasing without harm to the board,
// the computer's move traces, and the erase of tall stacks beside the centre line and facing
// each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "rules/rules.h"
#include "support/board_fixture.h"

namespace zm {
namespace {

using Stack = BoardTest;

int CheckerY(int row, int k) { return row == 1 ? 327 - 15 * k : 20 + 15 * k; }

TEST_F(Stack, FacingPointsShareTheirX) {
  for (int c = 1; c <= 12; ++c) {
    EXPECT_EQ(ColumnX(1, c), 35 * c + 30);
    EXPECT_EQ(ColumnX(2, 13 - c), ColumnX(1, c));
  }
}

struct StackCase {
  int row, col;
  uint8_t player, count;
};

TEST_F(Stack, CheckersStandFromTheEdgeInTheirOwnersColours) {
  const StackCase cases[] = {
      {1, 1, kHuman, 15}, {2, 1, kComputer, 15}, {1, 8, kComputer, 1},
      {2, 12, kHuman, 1}, {1, 11, kHuman, 2},    {2, 5, kComputer, 4},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " col " + std::to_string(c.col) + " count " +
                 std::to_string(c.count));
    PutStack(c.row, c.col, c.player, c.count);
    const int x = ColumnX(c.row, c.col);
    const int fill = table.screen.CheckerFill[c.player];
    const int rim = table.screen.CheckerEdge[c.player];
    for (int k = 1; k <= c.count; ++k) {
      const int y = CheckerY(c.row, k);
      EXPECT_EQ(Px(x, y), fill) << k;
      EXPECT_EQ(Px(x - 14, y), 0) << k;
      EXPECT_EQ(Px(x + 14, y), 0) << k;
      EXPECT_EQ(Px(x - 14, y + 3), rim) << k;
      EXPECT_EQ(Px(x + 14, y + 3), rim) << k;
      EXPECT_EQ(Px(x, y + 7), 0) << k;
      for (int dy = 8; dy <= 12; ++dy) EXPECT_EQ(Px(x, y + dy), rim) << k << " +" << dy;
      EXPECT_EQ(Px(x - 15, y), 7) << k;
      EXPECT_EQ(Px(x + 15, y), 7) << k;
    }
    // The highest checker on the screen shows its black top; nothing lies beyond either end.
    const int top = c.row == 1 ? CheckerY(1, c.count) - 7 : CheckerY(2, 1) - 7;
    const int bottom = c.row == 1 ? CheckerY(1, 1) + 12 : CheckerY(2, c.count) + 12;
    EXPECT_EQ(Px(x, top), 0);
    EXPECT_EQ(Px(x, top - 1), 7);
    EXPECT_EQ(Px(x, bottom), rim);
    EXPECT_EQ(Px(x, bottom + 1), 7);
    if (c.count == 15) {
      EXPECT_EQ(std::pair(top, bottom), c.row == 1 ? std::pair(95, 324) : std::pair(28, 257));
    }
  }
}

TEST_F(Stack, EraseLeavesTheEmptyBoardWithItsArcsAndNumbers) {
  const Pixels empty = Shot();
  const StackCase cases[] = {
      {1, 2, kHuman, 1},    {1, 9, kComputer, 6}, {1, 12, kHuman, 15},
      {2, 3, kComputer, 1}, {2, 10, kHuman, 7},   {2, 1, kComputer, 15},
  };
  for (const StackCase& c : cases) {
    PutStack(c.row, c.col, c.player, c.count);
    EraseStack(Game, table.screen, c.row, c.col);
    EXPECT_EQ(table.screen.LastCheckerX, ColumnX(c.row, c.col));
    EXPECT_TRUE(SamePicture(empty, Shot()))
        << "row " << c.row << " col " << c.col << " count " << int{c.count};
    Game.PointCount[c.row][c.col] = 0;
    Game.PointOwner[c.row][c.col] = 0;
  }
}

TEST_F(Stack, StackRedrawnAfterEraseOrOverItselfLooksFresh) {
  for (const int row : {1, 2}) {
    PutStack(row, 4, kHuman, 6);
    EraseStack(Game, table.screen, row, 4);
    PutStack(row, 4, kHuman, 5);
    const Pixels redrawn = Shot();
    PutStack(row, 4, kHuman, 6);  // a destination gets one more, drawn over what is there
    const Pixels grown = Shot();

    ResetGraphics();
    DrawBoard(table.screen);
    PutStack(row, 4, kHuman, 5);
    EXPECT_TRUE(SamePicture(Shot(), redrawn)) << "row " << row;
    ResetGraphics();
    DrawBoard(table.screen);
    PutStack(row, 4, kHuman, 6);
    EXPECT_TRUE(SamePicture(Shot(), grown)) << "row " << row;
    ResetGraphics();
    DrawBoard(table.screen);
  }
}

// The computer moves one checker from column 3 to column 5 of one row, as its turn does.
void ComputerMoveWithinRow(Table& table, int row, uint8_t move_index) {
  GameState& Game = table.state;
  Game.CurrentPlayer = kComputer;
  Game.BestFromRow = Game.BestToRow = static_cast<uint8_t>(row);
  Game.MoveIndex = move_index;
  EraseStack(Game, table.screen, row, 3);
  DrawStack(Game, table.screen, row, 3, 1);
  DrawStack(Game, table.screen, row, 5, 1);
}

// Every strip pixel that differs from cyan, as "x,y=colour" text.
std::string StripMarks() {
  std::string marks;
  for (const int top : {340, 5}) {
    for (int y = top; y <= top + 5; ++y) {
      for (int x = 0; x <= 500; ++x) {
        if (TheScreen().At(x, y) != 3) {
          marks += std::to_string(x) + "," + std::to_string(y) + "=" +
                   std::to_string(TheScreen().At(x, y)) + " ";
        }
      }
    }
  }
  return marks;
}

TEST_F(Stack, ComputerMoveWithinARowDrawsItsTraceInItsNumbersColour) {
  for (const int row : {1, 2}) {
    for (uint8_t m = 1; m <= 4; ++m) {
      SCOPED_TRACE("row " + std::to_string(row) + " move " + std::to_string(m));
      ResetGraphics();
      DrawBoard(table.screen);
      PutStack(row, 3, kComputer, 2);
      ComputerMoveWithinRow(table, row, m);
      const int y = table.screen.CursorY[row] + m;
      const int from = ColumnX(row, 3);
      const int lo = std::min(from, 258);
      const int hi = std::max(from, 258);
      for (const int ty : {340, 5}) {
        for (int sy = ty; sy <= ty + 5; ++sy) {
          for (int x = 0; x <= 500; ++x) {
            const int want = sy == y && x >= lo && x <= hi ? m : 3;
            ASSERT_EQ(Px(x, sy), want) << x << "," << sy;
          }
        }
      }
    }
  }
}

TEST_F(Stack, NoTraceForTheHumanARowChangeOrTheNewGameHeads) {
  PutStack(1, 3, kHuman, 2);
  Game.CurrentPlayer = kHuman;
  Game.BestFromRow = Game.BestToRow = 1;
  Game.MoveIndex = 1;
  EraseStack(Game, table.screen, 1, 3);
  DrawStack(Game, table.screen, 1, 3, 1);
  EXPECT_EQ(StripMarks(), "");

  PutStack(2, 3, kComputer, 2);
  Game.CurrentPlayer = kComputer;
  Game.BestFromRow = 2;
  Game.BestToRow = 1;
  EraseStack(Game, table.screen, 2, 3);
  DrawStack(Game, table.screen, 2, 3, 1);
  DrawStack(Game, table.screen, 1, 9, 1);
  EXPECT_EQ(StripMarks(), "");

  backend.keys = {' ', ' '};
  NewGame(Game);
  ShowNewGame(table);
  EXPECT_EQ(StripMarks(), "");
}

// The board must show every checker that stands on it: a tall stack's erase reaches into the
// facing point, whose checkers come back whole.
TEST_F(Stack, EraseOfATallStackKeepsTheFacingStackWhole) {
  const struct {
    StackCase erased, facing;
  } cases[] = {
      {{1, 3, kHuman, 10}, {2, 10, kComputer, 8}},   // the bar just reaches the facing stack
      {{2, 4, kComputer, 10}, {1, 9, kHuman, 9}},    // one pixel row of it
      {{1, 1, kHuman, 15}, {2, 12, kComputer, 15}},  // stacks overlapping each other
      {{2, 12, kComputer, 15}, {1, 1, kHuman, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("erasing row " + std::to_string(c.erased.row) + " col " +
                 std::to_string(c.erased.col));
    ResetGraphics();
    DrawBoard(table.screen);
    Game.PointOwner = {};
    Game.PointCount = {};
    PutStack(c.facing.row, c.facing.col, c.facing.player, c.facing.count);
    const Pixels facing_only = Shot();
    PutStack(c.erased.row, c.erased.col, c.erased.player, c.erased.count);
    // A computer's move within a row: the erase itself still draws no trace.
    Game.CurrentPlayer = kComputer;
    Game.BestFromRow = Game.BestToRow = 1;
    Game.MoveIndex = 1;
    EraseStack(Game, table.screen, c.erased.row, c.erased.col);
    EXPECT_TRUE(SamePicture(facing_only, Shot()));
  }
}

// Bearing off the only checker beside the middle draws nothing after the erase; the centre
// line must still be whole.
TEST_F(Stack, EraseBesideTheCentreLineLeavesTheLineWhole) {
  for (const auto& [row, col] : {std::pair{1, 6}, {1, 7}, {2, 6}, {2, 7}}) {
    PutStack(row, col, kHuman, 1);
    EraseStack(Game, table.screen, row, col);
    for (int y = 20; y <= 330; ++y) {
      for (int x = 257; x <= 259; ++x) ASSERT_EQ(Px(x, y), 1) << row << "/" << col << " " << x;
    }
    Game.PointCount[row][col] = 0;
    Game.PointOwner[row][col] = 0;
  }
}

}  // namespace
}  // namespace zm
