// Placeholder until the dice roll arrives.
#include "rules/rules.h"

namespace zm {

void RollDice() {}
uint8_t MaxByte(uint8_t a, uint8_t b) { return a > b ? a : b; }
uint8_t MinByte(uint8_t a, uint8_t b) { return a < b ? a : b; }

}  // namespace zm
