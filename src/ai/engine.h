#pragma once

// The stronger player: looks at every way to play a whole turn and keeps the one whose
// outcome its evaluation likes best. It plays by the game's own rules (the move check, the
// bear-off judges and the move itself, on copies of the record), for either side.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace zm {

struct GameState;

enum class Level { kOriginal, kStrong };
// Who plays the computer's side: the original greedy player (the default) or the engine.
void SetComputerLevel(Level level);
Level ComputerLevel();

// A whole turn in the order of play: first, whether to exchange Dice[1] and Dice[2]; then the
// source point of each move, each played with the turn's next die. Fewer moves than dice
// left means the turn is given up there.
struct TurnPlan {
  struct Move {
    uint8_t row = 0;
    uint8_t col = 0;
  };
  bool swap = false;
  std::array<Move, 4> moves{};
  uint8_t count = 0;
};

// The human's turn from where it stands in `g`: the die of g.MoveIndex is next, HeadMoveAllowed
// as it is now. At the first move the plan may exchange the dice (Tab), unless `keep_order`.
// The replies it weighs are the original computer's. `chance`, when given, receives the
// human's chance to win after the plan, as the engine sees it.
TurnPlan PlanHumanTurn(const GameState& g, bool keep_order = false, double* chance = nullptr);

// The computer's turn right after its roll (round weights already set): may exchange the dice
// before the first move; must play while a move exists, as the computer always does.
TurnPlan PlanComputerTurn(const GameState& g);

// The point from which the engine would play the human's current die, keeping the dice in
// their order; none when it would play no move.
std::optional<std::pair<uint8_t, uint8_t>> HintPoint(const GameState& g);

// The human's chance to win from `g`, with the human to roll next: the engine's evaluation.
double HumanWinChance(const GameState& g);

// The original computer's whole turn on `g` for the roll (die1, die2) as drawn, as the real
// turn plays it (round number advanced, head adjustment, weights of round 16), silently.
// False when the computer bore off its last checker.
bool PlayOriginalComputer(GameState& g, uint8_t die1, uint8_t die2);

// The board, weights and flags as a new game leaves them, without the screen.
GameState OpeningPosition();

// Carries out a plan for the human's roll (die1, die2) from the start of its turn in `g`, as
// the key loop would accept the moves. False when the human bore off its last checker; a move
// the rules refuse ends the turn there.
bool PlayHumanPlan(GameState& g, uint8_t die1, uint8_t die2, const TurnPlan& plan);
// Sets `g` up for the human's turn with the roll (die1, die2): dice, moves, head open.
void StartHumanTurn(GameState& g, uint8_t die1, uint8_t die2);

namespace engine {

// The evaluation's inputs, and the network that reads them; the trainer shares these.
inline constexpr int kInputs = 206;
inline constexpr int kHidden = 24;
// Writes the inputs of `g` (human to roll) into `in`; returns how many were written, as
// (index, value) pairs, the rest being zero.
int Features(const GameState& g, std::array<std::pair<int16_t, float>, kInputs>& in);

struct Network {
  const float* w1;  // [kInputs][kHidden]
  const float* b1;  // [kHidden]
  const float* w2;  // [kHidden]
  float b2;
};
// The shipped network.
const Network& TrainedNetwork();
// Use `net` instead of the shipped one (the trainer); nullptr: the shipped one again.
void UseNetwork(const Network* net);

}  // namespace engine

}  // namespace zm
