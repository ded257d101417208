#pragma once

// The rules of the game over a record the caller holds. They draw, sound and wait for nothing:
// each changes the record and says what happened, and the turns show it.

#include <cstdint>

namespace zm {

struct GameState;
struct BoardOwners;

// Sets up a new game: both heads of fifteen, the opening column weights, no flags, round 0,
// and the best-move rows apart, so the head stacks are drawn without a move trace.
void NewGame(GameState& g);

// The roll (die1, die2) as drawn, for CurrentPlayer: the computer's crowded head adjusts it,
// Dice[1..2] take it, and a double becomes four moves. True for a double.
bool RollDice(GameState& g, uint8_t die1, uint8_t die2);
// Dice[1] and Dice[2], and the rolled values shown, change places.
void ExchangeDice(GameState& g);
uint8_t MaxByte(uint8_t a, uint8_t b);
uint8_t MinByte(uint8_t a, uint8_t b);

enum class MoveVerdict : uint8_t { kRefused, kMove, kBearOff };

// Judges (FromRow, FromCol) by DieValue for CurrentPlayer and sets MoveIsLegal, and for an
// accepted source ToRow and ToCol, and BearingOff for a bear-off (never clearing it). Judges
// only: nothing is scored or counted.
MoveVerdict CheckMove(GameState& g);
// The same with the owners of g's points read already, for a scan of many points of one board.
MoveVerdict CheckMove(GameState& g, const BoardOwners& owners);
// A legal move's base weight, before it is made: the bear-off score, else the destination
// column's weight when the point is empty.
int16_t BaseScore(const GameState& g, MoveVerdict verdict);
// Counts a legal move of `score` in the scan's registers: less the source column's weight when
// it takes the point's last checker, and kept as the best when it beats BestScore.
void CountMove(GameState& g, int16_t score);
// CheckMove, and a legal move counted at its base weight: the check as the human's turn runs it.
bool CheckAndCountMove(GameState& g, const BoardOwners& owners);
bool CheckAndCountMove(GameState& g);

// Carries out the move in the registers. False when it bore off the side's last checker: the
// game is over.
bool ExecuteMove(GameState& g);
// The computer's bear-off with a larger die than needed: true when a checker may leave.
bool FindLargerDieBearOff(GameState& g);
// The human's bear-off with a larger die than needed: true when it is allowed.
bool AllowLargerDieBearOff(GameState& g);

}  // namespace zm
