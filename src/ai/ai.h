#pragma once

#include <cstdint>

namespace zm {

struct GameState;
struct BoardOwners;
struct Table;
class Engine;
class Random;
enum class TurnResult;

// The computer's terms added to a legal move's base weight, for the move set up in `g`.
// Changes nothing.
int16_t ScoreComputerMove(const GameState& g, int16_t score);
// The same with the owners of g's points read already.
int16_t ScoreComputerMove(const GameState& g, const BoardOwners& owners, int16_t score);

// The beginner's draw among its plays for the turn `turn`, from the dice generator as it stands
// after the roll: a seed replays it, and nothing is drawn from the generator, so the dice to
// come are the same at every level.
uint64_t GentlePick(const Random& random, uint8_t turn);

// The engine of the table's strong level, made at its first use: its caches serve one game.
Engine& StrongEngine(Table& t);

// One whole turn of the computer, drawn and sounded.
TurnResult ComputerTurn(Table& t);

}  // namespace zm
