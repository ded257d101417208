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

#include "rules/game_state.h"

namespace zm::test {

// Resets `g`, puts the new game's column weights in place and sets the board. Remaining
// follows from the counts; every flag is false, TurnNumber is 5 (the middle of a game) and
// the head is open.
void SetBoard(GameState& g, std::string_view row1, std::string_view row2);

// The board of `g` written back the same way, one line per row (for comparisons and
// failure messages).
std::string BoardText(const GameState& g);

// Sets the registers of one check: `player` moves from (row, col) by `die`.
void SetMove(GameState& g, uint8_t player, uint8_t row, uint8_t col, uint8_t die);

// Resets what a scan accumulates and runs one check; returns the move's score, or -200 when
// the move is illegal (BestScore untouched).
int Score(GameState& g, uint8_t player, uint8_t row, uint8_t col, uint8_t die);

// The computer's scan of one die, as its turn runs it: resets what the scan accumulates and
// checks all 24 points, row 1 before row 2, lower column first.
void ScanComputerMoves(GameState& g, uint8_t die);

// One check of the move in the registers as the turns make it: the human's counted at its base
// weight, the computer's scored with its terms. True for a legal move.
bool CheckAsTheGameDoes(GameState& g);

}  // namespace zm::test
