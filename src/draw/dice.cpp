// Placeholder until the dice drawing arrives.
#include "draw/draw.h"
#include "rules/game_state.h"

namespace zm {

void ShowDice() {
  Game.Dice[1] = Game.RolledDie1;
  Game.Dice[2] = Game.RolledDie2;
}

}  // namespace zm
