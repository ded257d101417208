// Placeholder until the computer's turn arrives: it passes.
#include "ai/ai.h"

namespace zm {

void ComputerTurn() {}

}  // namespace zm
