#include "rules/game_state.h"
#include "rules/rules.h"

namespace zm {

uint8_t MaxByte(uint8_t a, uint8_t b) { return a > b ? a : b; }
uint8_t MinByte(uint8_t a, uint8_t b) { return a < b ? a : b; }

bool RollDice(GameState& g, uint8_t die1, uint8_t die2) {
  g.IsDouble = false;
  g.MovesThisTurn = 2;
  g.RolledDie1 = die1;
  g.RolledDie2 = die2;

  // kept on purpose: the second value is taken against the already lowered first one, so a
  // roll whose first value is larger becomes a double of the second, and others stay as rolled.
  if (g.PointCount[2][1] >= kCrowdedHead && g.CurrentPlayer == kComputer) {
    g.RolledDie1 = MinByte(g.RolledDie1, g.RolledDie2);
    g.RolledDie2 = MaxByte(g.RolledDie1, g.RolledDie2);
  }
  g.Dice[1] = g.RolledDie1;
  g.Dice[2] = g.RolledDie2;

  if (g.RolledDie1 == g.RolledDie2) {
    g.IsDouble = true;
    g.Dice[3] = g.RolledDie1;
    g.Dice[4] = g.RolledDie1;
    g.MovesThisTurn = 4;
  }
  return g.IsDouble;
}

void ExchangeDice(GameState& g) {
  g.RolledDie1 = g.Dice[2];
  g.RolledDie2 = g.Dice[1];
  g.Dice[1] = g.RolledDie1;
  g.Dice[2] = g.RolledDie2;
}

}  // namespace zm
