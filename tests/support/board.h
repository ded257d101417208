#pragma once

// A compact way to write a position in a test. A row is twelve tokens, columns 1 to 12 in the
// board's own numbering (not the screen's): "." an empty point, "h" or "3h" human checkers,
// "c" or "2c" computer checkers. For example the new game is
//
//   SetBoard("15h . . . . . . . . . . .",
//            "15c . . . . . . . . . . .");

#include <cstdint>
#include <string>
#include <string_view>

namespace zm::test {

// Resets Game, puts the new game's column weights in place and sets the board. Remaining
// follows from the counts; every flag is false, TurnNumber is 5 (the middle of a game) and
// the head is open.
void SetBoard(std::string_view row1, std::string_view row2);

// The board of Game written back the same way, one line per row (for comparisons and
// failure messages).
std::string BoardText();

// Sets the registers of one check: `player` moves from (row, col) by `die`.
void SetMove(uint8_t player, uint8_t row, uint8_t col, uint8_t die);

// Resets what a scan accumulates and runs one check; returns the move's score, or -200 when
// the move is illegal (BestScore untouched).
int Score(uint8_t player, uint8_t row, uint8_t col, uint8_t die);

// The computer's scan of one die, as its turn runs it: resets what the scan accumulates and
// checks all 24 points, row 1 before row 2, lower column first.
void ScanComputerMoves(uint8_t die);

}  // namespace zm::test
