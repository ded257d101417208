#pragma once

#include <cstdint>

namespace zm {

struct GameState;
struct BoardOwners;

// Rolls and shows the dice of CurrentPlayer; a double becomes four moves.
void RollDice();
uint8_t MaxByte(uint8_t a, uint8_t b);
uint8_t MinByte(uint8_t a, uint8_t b);

// Judges (FromRow, FromCol) by DieValue for CurrentPlayer; scores and counts a legal move.
void CheckMove();
// Carries out the accepted move; ends the game when the last checker is borne off.
void ExecuteMove();
// The computer's bear-off with a larger die than needed.
void FindLargerDieBearOff();
// The human's bear-off with a larger die than needed.
void AllowLargerDieBearOff();

// The same rules on a record other than the game's, silent and never ending the game, for a
// player that looks ahead. MoveChecker is false when the move bore off the side's last
// checker; the two bear-off judges are true when they allow the bear-off.
void CheckMove(GameState& g);
// The same with the owners of g's points read already, for a scan of many points of one board.
void CheckMove(GameState& g, const BoardOwners& owners);
bool MoveChecker(GameState& g);
bool FindLargerDieBearOff(GameState& g);
bool AllowLargerDieBearOff(GameState& g);

}  // namespace zm
