// The selection cursor: every command, its scans and failures, and the strips it clears.
#include <gtest/gtest.h>

#include <string>

#include "human/human.h"
#include "support/board_fixture.h"

namespace zm {
namespace {

using Cursor = BoardTest;

// Both x edges are inclusive and the bar is six rows high from y1, so {258, 292, 340} covers x
// 258..292 and y 340..345.
struct Span {
  int x1, x2, y1;
};

// Where the one blue bar lies in the strips; every other strip pixel must be cyan.
::testing::AssertionResult OnlyBar(const Span& want) {
  // Row 1's strip starts at y 340 and row 2's at y 5. Both are read in full, so a bar left behind
  // in the other strip fails too.
  for (const int top : {340, 5}) {
    for (int y = top; y <= top + 5; ++y) {
      for (int x = 0; x <= 500; ++x) {
        const bool in_bar = y >= want.y1 && y <= want.y1 + 5 && x >= want.x1 && x <= want.x2;
        const int got = TheScreen().At(x, y);
        if (got != (in_bar ? 1 : 3)) {
          return ::testing::AssertionFailure() << "strip pixel " << x << "," << y << " is " << got;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// H and E have a fallback on a row without own points: H goes to column 12 and E to column 1. R, L
// and S fail instead when they find no point of the human's.
TEST_F(Cursor, CommandsPlaceTheBarOnTheHumansPoints) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> own;  // the human's points; the computer holds (1, 5)
    int from_row, from_col;
    const char* command;
    int row, col;  // where the cursor ends; 0 when the command fails
    // On row 1 the left edge is 48 + 35 * (col - 1), so column 7 gives 258. Row 2 runs the other
    // way, 433 - 35 * (col - 1), so column 9 gives 153.
    Span bar;
  } cases[] = {
      {"R skips the computer's point", {{1, 3}, {1, 7}}, 1, 3, "R", 1, 7, {258, 292, 340}},
      {"R from the last own point", {{1, 3}, {1, 7}}, 1, 7, "R", 0, 0, {}},
      {"R from column 12", {{1, 12}}, 1, 12, "R", 0, 0, {}},
      {"L", {{1, 3}, {1, 7}}, 1, 7, "L", 1, 3, {118, 152, 340}},
      {"L from the first own point", {{1, 3}, {1, 7}}, 1, 3, "L", 0, 0, {}},
      {"L from column 1", {{1, 1}}, 1, 1, "L", 0, 0, {}},
      {"R on the top row", {{2, 4}, {2, 9}}, 2, 4, "R", 2, 9, {153, 187, 5}},
      {"H to the earliest own point", {{1, 3}, {1, 7}}, 1, 7, "H", 1, 3, {118, 152, 340}},
      {"H on a row without own points", {{1, 3}}, 2, 6, "H", 2, 12, {48, 82, 5}},
      {"E to the latest own point", {{1, 3}, {1, 7}, {1, 12}}, 1, 3, "E", 1, 12, {433, 467, 340}},
      {"E on a row without own points", {{2, 4}}, 1, 9, "E", 1, 1, {48, 82, 340}},
      {"E on the top row", {{2, 1}, {2, 9}}, 2, 1, "E", 2, 9, {153, 187, 5}},
      {"H on the top row", {{2, 1}, {2, 9}}, 2, 9, "H", 2, 1, {433, 467, 5}},
      {"S to the lowest own column", {{1, 7}, {2, 4}, {2, 9}}, 1, 7, "S", 2, 4, {328, 362, 5}},
      {"S back down", {{1, 1}, {1, 7}, {2, 4}}, 2, 4, "S", 1, 1, {48, 82, 340}},
      {"S to a row without own points", {{1, 3}, {1, 7}}, 1, 3, "S", 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGraphics();
    DrawBoard(table.screen);
    Game.PointOwner = {};
    Game.PointOwner[1][5] = kComputer;
    for (const auto& [r, col] : c.own) Game.PointOwner[r][col] = kHuman;
    // The previous bar at the start, and the computer's traces left in both strips.
    Game.ToRow = static_cast<uint8_t>(c.from_row);
    Game.ToCol = static_cast<uint8_t>(c.from_col);
    // O takes the cursor to ToRow and ToCol, which sets the starting position and draws its bar,
    // even on a point the human does not hold.
    MoveCursor(table, "O");
    SetColor(2);
    // y 342 and y 8 lie inside the two strips, so a command that succeeds has to wipe these lines
    // and one that fails has to leave them.
    Line(100, 342, 258, 342);
    Line(258, 8, 400, 8);
    const Pixels before = Shot();

    const bool found = MoveCursor(table, c.command);
    if (c.row == 0) {
      EXPECT_FALSE(found);
      EXPECT_EQ(Game.FromRow, c.from_row);
      EXPECT_EQ(Game.FromCol, c.from_col);
      EXPECT_TRUE(SamePicture(before, Shot()));
    } else {
      EXPECT_TRUE(found);
      EXPECT_EQ(Game.FromRow, c.row);
      EXPECT_EQ(Game.FromCol, c.col);
      EXPECT_TRUE(OnlyBar(c.bar));
    }
  }
}

TEST_F(Cursor, OPlacesTheBarOnTheLastDestinationWhoeverOwnsIt) {
  Game.PointOwner[2][5] = kComputer;
  // The start differs from the destination in both row and column, so the checks below show that O
  // changed each.
  Game.FromRow = 1;
  Game.FromCol = 1;
  Game.ToRow = 2;
  Game.ToCol = 5;
  EXPECT_TRUE(MoveCursor(table, "O"));
  EXPECT_EQ(Game.FromRow, 2);
  EXPECT_EQ(Game.FromCol, 5);
  EXPECT_TRUE(OnlyBar({293, 327, 5}));
}

TEST_F(Cursor, ClearingTheStripsRemovesBarAndTraces) {
  Game.ToRow = 1;
  Game.ToCol = 4;
  MoveCursor(table, "O");
  SetColor(4);
  // Rows 344 and 9 lie inside the strips, while 339, 346, 4 and 11 are the rows just beyond their
  // edges. The lines run to x 510 to pass the strips' right end at 500.
  for (const int y : {339, 344, 346, 4, 9, 11}) Line(0, y, 510, y);
  ClearCursorStrips(table.screen);
  // This span matches no pixel, so both strips must be cyan throughout.
  EXPECT_TRUE(OnlyBar({-1, -1, -100}));
  EXPECT_EQ(Game.FromCol, 4);  // the position stays; only the bar is gone
  // Nothing beyond the strips is touched.
  EXPECT_EQ(Px(505, 344), 4);
  EXPECT_EQ(Px(505, 9), 4);
  for (const int y : {339, 346, 4, 11}) EXPECT_EQ(Px(100, y), 4) << y;
}

}  // namespace
}  // namespace zm
