// Placeholder: the screen drawing arrives with the drawing work. Nothing is drawn yet.
#include "draw/draw.h"
#include "rules/game_state.h"

namespace zm {

void DrawBoard() {}
int ColumnX(int row, int col) { return row == 1 ? 35 * col + 30 : 485 - 35 * col; }
void EraseStack(int, int) {}
void DrawStack(int, int, uint8_t) {}
void ShowDice() {
  Game.Dice[1] = Game.RolledDie1;
  Game.Dice[2] = Game.RolledDie2;
}
void ShowTitle() {}

}  // namespace zm
