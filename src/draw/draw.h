#pragma once

#include <cstdint>

namespace zm {

// The empty board: background, field, frame, point arcs and numbers, centre line.
void DrawBoard();

// Screen x of the centre of point (row, col).
int ColumnX(int row, int col);
// One checker centred at (x, y): a `fill` body, a black outline, five `rim` arcs below.
void DrawChecker(int x, int y, int fill, int rim);
// Removes every checker drawn on the point, leaving its arc and number.
void EraseStack(int row, int col);
// Draws `count` checkers on the point in CurrentPlayer's colours, the centre line and, in the
// computer's turn, the move trace.
void DrawStack(int row, int col, uint8_t count);
// Shows the move (FromRow, FromCol) to (ToRow, ToCol), or off the board when BearingOff, from
// the counts as they stand: callers draw a move before ExecuteMove changes the board.
void DrawMove();

// Copies RolledDie1/RolledDie2 into Dice[1]/Dice[2] and draws them at the roller's place.
void ShowDice();

// The opening animation; returns after a key press.
void ShowTitle();

}  // namespace zm
