#pragma once

#include <cstdint>

namespace zm {

// The computer's terms added to a legal move's base weight. Changes nothing in Game.
int16_t ScoreComputerMove(int16_t score);

// One whole turn of the computer.
void ComputerTurn();

}  // namespace zm
