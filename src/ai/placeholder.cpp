// Placeholder: the computer player arrives with the rules and whole-game work.
#include "ai/ai.h"

namespace zm {

int16_t ScoreComputerMove(int16_t score) { return score; }
void ComputerTurn() {}

}  // namespace zm
