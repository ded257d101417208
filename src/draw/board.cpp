#include "draw/draw.h"
#include "platform/graph.h"
#include "rules/game_state.h"

namespace zm {

namespace {

// Arc centres sit 13 pixels inside the board edge: the radius 17 scaled by the screen's pixel
// aspect ratio, so each arc just touches the edge.
constexpr int kArcRadius = 17;
constexpr int kArcCentreY[3] = {0, 330 - 13, 20 + 13};
constexpr int kNumberY[3] = {0, 331, 11};

}  // namespace

void DrawBoard() {
  // The cyan background around the field, then the field: each pixel is painted once.
  SetFillStyle(kSolidFill, 3);
  Bar(0, 0, Game.MaxX, 19);
  Bar(0, 331, Game.MaxX, Game.MaxY);
  Bar(0, 20, 29, 330);
  Bar(486, 20, Game.MaxX, 330);
  SetFillStyle(kSolidFill, 7);
  Bar(30, 20, 485, 330);
  SetColor(1);
  Rectangle(30, 20, 485, 330);
  SetTextStyle(kDefaultFont, kHorizDir, 1);

  for (int p = 1; p <= 2; ++p) {
    for (int s = 1; s <= 12; ++s) {
      const int x = 35 * s + 30;
      SetColor(1);
      Arc(x, kArcCentreY[p], (2 - p) * 180, (3 - p) * 180, kArcRadius);
      int d = s % 6 == 0 ? 6 : s % 6;
      if (p == 2) d = 7 - d;
      const char digit[1] = {static_cast<char>('0' + d)};
      SetColor(4);
      OutTextXY(x - 4, kNumberY[p], std::string_view(digit, 1));
    }
  }

  SetColor(1);
  Line(258, 330, 258, 20);
  Line(259, 330, 259, 20);
  Line(257, 330, 257, 20);
}

}  // namespace zm
