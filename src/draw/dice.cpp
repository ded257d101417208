#include <iterator>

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

// A die's box in the fill colour with its number on it. The game shows a few dice in the same
// colours over and over: each value is drawn once and stamped from then on.
void DrawDie(int x, int y, uint8_t value) {
  auto draw = [value](int bx, int by) {
    Bar(bx, by, bx + 30, by + 25);
    WriteDie(bx + 10, by + 3, value);
  };
  static KeptDrawing kept[10];
  if (value >= std::size(kept) || (!kept[value].kept() && !kept[value].Record(x, y, draw))) {
    draw(x, y);
    return;
  }
  kept[value].Stamp(x, y);
}

}  // namespace

void ShowDice(const GameState& g) {
  SetColor(14);
  SetFillStyle(kSolidFill, 3);
  SetTextStyle(kTriplexFont, kHorizDir, 1);
  // Only the dice of the side that rolled last stay visible.
  const int other = DicePlaceY(3 - g.CurrentPlayer);
  Bar(520, other, 550, other + 25);
  Bar(580, other, 610, other + 25);

  SetFillStyle(kSolidFill, 1);
  const int own = DicePlaceY(g.CurrentPlayer);
  DrawDie(520, own, g.RolledDie1);
  DrawDie(580, own, g.RolledDie2);
}

}  // namespace zm
