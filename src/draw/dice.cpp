#include "draw/draw.h"
#include "platform/graph.h"
#include "rules/game_state.h"

namespace zm {

namespace {

// Top of the dice boxes of each player: the computer's level with the top row, the human's
// level with the bottom row.
int DicePlaceY(int player) { return player == kHuman ? 250 : 80; }

void WriteDie(int x, int y, uint8_t value) {
  const char digit[1] = {static_cast<char>('0' + value)};
  OutTextXY(x, y, std::string_view(digit, 1));
}

}  // namespace

void ShowDice() {
  GameState& g = Game;
  g.Dice[1] = g.RolledDie1;
  g.Dice[2] = g.RolledDie2;

  SetColor(14);
  SetFillStyle(kSolidFill, 3);
  SetTextStyle(kTriplexFont, kHorizDir, 1);
  // Only the dice of the side that rolled last stay visible.
  const int other = DicePlaceY(3 - g.CurrentPlayer);
  Bar(520, other, 550, other + 25);
  Bar(580, other, 610, other + 25);

  SetFillStyle(kSolidFill, 1);
  const int own = DicePlaceY(g.CurrentPlayer);
  Bar(520, own, 550, own + 25);
  WriteDie(530, own + 3, g.RolledDie1);
  Bar(580, own, 610, own + 25);
  WriteDie(590, own + 3, g.RolledDie2);
}

}  // namespace zm
