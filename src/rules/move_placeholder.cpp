// Placeholder until the move rules arrive: no move is ever legal.
#include "rules/game_state.h"
#include "rules/rules.h"

namespace zm {

void CheckMove() { Game.MoveIsLegal = false; }
void ExecuteMove() {}
void FindLargerDieBearOff() { Game.BearingOff = false; }
void AllowLargerDieBearOff() { Game.BearingOff = false; }

}  // namespace zm
