#pragma once

#include <cstdint>

namespace zm {

struct GameState;
struct BoardOwners;

// The computer's terms added to a legal move's base weight. Changes nothing in Game.
int16_t ScoreComputerMove(int16_t score);
// The same for a move set up in `g`, a record other than the game's.
int16_t ScoreComputerMove(const GameState& g, int16_t score);
// The same with the owners of g's points read already.
int16_t ScoreComputerMove(const GameState& g, const BoardOwners& owners, int16_t score);

// One whole turn of the computer.
void ComputerTurn();

}  // namespace zm
