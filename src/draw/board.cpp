#include "draw/draw.h"
#include "draw/table.h"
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

void DrawBoard(const ScreenRecord& screen) {
  // The cyan background around the field, then the field: each pixel is painted once.
  SetFillStyle(kSolidFill, 3);
  Bar(0, 0, screen.MaxX, 19);
  Bar(0, 331, screen.MaxX, screen.MaxY);
  Bar(0, 20, 29, 330);
  Bar(486, 20, screen.MaxX, 330);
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

void SetUpScreen(ScreenRecord& screen) {
  screen.CursorY[1] = 340;
  screen.CursorY[2] = 5;

  screen.MaxX = static_cast<uint16_t>(GetMaxX());
  screen.MaxY = static_cast<uint16_t>(GetMaxY());
  screen.CenterX = static_cast<uint16_t>((screen.MaxX + 1) / 2);
  screen.CenterY = static_cast<uint16_t>((screen.MaxY + 1) / 2);

  screen.CheckerFill[kHuman] = 12;
  screen.CheckerEdge[kHuman] = 4;
  screen.CheckerFill[kComputer] = 10;
  screen.CheckerEdge[kComputer] = 2;

  // Watched from the first picture on, as the screen's other drawing is.
  screen.areas.CentreLine();
  for (int row = 1; row <= kRows; ++row) screen.areas.Strip(row, screen.CursorY[row]);
}

void ShowNewGame(Table& t) {
  SetUpScreen(t.screen);
  ShowTitle(t.screen, t.random);
  ShowOpening(t);
}

void ShowOpening(Table& t) {
  // The empty board and the two heads look the same in every game: drawn once, copied after.
  static KeptScreen opening;
  opening.Draw([&t] {
    DrawBoard(t.screen);
    GameState heads = t.state;
    for (uint8_t p = 1; p <= 2; ++p) {
      heads.CurrentPlayer = p;
      DrawStack(heads, t.screen, p, 1, kCheckers);
    }
  });
}

}  // namespace zm
