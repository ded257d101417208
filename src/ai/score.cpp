// Placeholder until the computer's scoring terms arrive: a move scores its base weight.
#include "ai/ai.h"

namespace zm {

int16_t ScoreComputerMove(int16_t score) { return score; }

}  // namespace zm
