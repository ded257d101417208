#pragma once

#include <cstdint>

namespace zm {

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

}  // namespace zm
