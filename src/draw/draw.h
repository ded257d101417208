#pragma once

// The screen and the speaker: what the turns show of what the rules did. Nothing here changes
// the rules' record.

#include <cstdint>

namespace zm {

struct GameState;
struct ScreenRecord;
struct Table;
class Random;

// The empty board: background, field, frame, point arcs and numbers, centre line.
void DrawBoard(const ScreenRecord& screen);

// Screen x of the centre of point (row, col).
int ColumnX(int row, int col);
// One checker centred at (x, y): a `fill` body, a black outline, five `rim` arcs below.
void DrawChecker(int x, int y, int fill, int rim);
// Removes every checker drawn on the point, leaving its arc and number.
void EraseStack(const GameState& g, ScreenRecord& screen, int row, int col);
// Draws `count` checkers on the point in CurrentPlayer's colours, the centre line and, in the
// computer's turn, the move trace.
void DrawStack(const GameState& g, ScreenRecord& screen, int row, int col, uint8_t count);
// Shows the move (FromRow, FromCol) to (ToRow, ToCol), or off the board when BearingOff, from
// the counts as they stand: callers draw a move before ExecuteMove changes the board.
void DrawMove(const GameState& g, ScreenRecord& screen);

// Draws RolledDie1 and RolledDie2 at the place of CurrentPlayer.
void ShowDice(const GameState& g);

// The opening animation, drawing its circles and words from `random`; returns after a key.
void ShowTitle(const ScreenRecord& screen, Random& random);

// A new game's screens: the title, then the empty board and the two heads. Sets the screen's
// record first.
void ShowNewGame(Table& t);
// The empty board and the two heads alone, over whatever the screen showed: a game brought
// back after its title.
void ShowOpening(Table& t);

// The sound cues, each a blocking run of tones.
void RisingJingle();  // 500, 750, 1000 Hz
void TrillJingle();   // 800, 1200, 800, 1200 Hz
// The short beep of a bear-off with a larger die than needed.
void Beep(uint32_t hz);

}  // namespace zm
