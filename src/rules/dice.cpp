#include "draw/draw.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/rules.h"
#include "shell/observer.h"
#include "shell/shell.h"

namespace zm {

uint8_t MaxByte(uint8_t a, uint8_t b) { return a > b ? a : b; }
uint8_t MinByte(uint8_t a, uint8_t b) { return a < b ? a : b; }

void RollDice() {
  GameState& g = Game;
  g.IsDouble = false;
  g.MovesThisTurn = 2;
  g.RolledDie1 = static_cast<uint8_t>(Random(6) + 1);
  g.RolledDie2 = static_cast<uint8_t>(Random(6) + 1);
  Observer().OnRawRoll(g.RolledDie1, g.RolledDie2);
  const uint8_t raw1 = g.RolledDie1;
  const uint8_t raw2 = g.RolledDie2;

  // kept on purpose: the second value is taken against the already lowered first one, so a
  // roll whose first value is larger becomes a double of the second, and others stay as rolled.
  if (g.PointCount[2][1] >= kCrowdedHead && g.CurrentPlayer == kComputer) {
    g.RolledDie1 = MinByte(g.RolledDie1, g.RolledDie2);
    g.RolledDie2 = MaxByte(g.RolledDie1, g.RolledDie2);
  }

  ShowDice();

  if (g.RolledDie1 == g.RolledDie2) {
    TrillJingle();
    g.IsDouble = true;
    g.Dice[3] = g.RolledDie1;
    g.Dice[4] = g.RolledDie1;
    g.MovesThisTurn = 4;
  }
  Observer().OnRoll(raw1, raw2);
}

}  // namespace zm
