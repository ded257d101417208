#include "draw/draw.h"
#include "platform/graph.h"
#include "rules/game_state.h"

namespace zm {

namespace {

// Centre y of checker k (1 at the board edge) of a row.
int CheckerY(int row, int k) { return row == 1 ? 327 - 15 * k : 20 + 15 * k; }

// Draws checkers 1..count of a point from the lowest on the screen to the highest, so each
// checker's rim lies over the top of the one below it and nothing covers it.
void DrawCheckers(int row, int col, int count, int fill, int rim) {
  const int x = ColumnX(row, col);
  for (int n = count; n >= 1; --n) {
    const int k = row == 1 ? count + 1 - n : n;
    DrawChecker(x, CheckerY(row, k), fill, rim);
  }
}

void DrawCentreLine() {
  SetColor(1);
  // Only the bars of the points beside the middle ever reach the line: otherwise it still stands
  // as it was last drawn.
  static WatchedArea line(257, 20, 259, 330);
  if (!line.drawn()) return;
  Line(257, 330, 257, 20);
  Line(258, 330, 258, 20);
  Line(259, 330, 259, 20);
  line.Forget();
}

}  // namespace

int ColumnX(int row, int col) { return row == 1 ? 35 * col + 30 : 485 - 35 * col; }

void DrawChecker(int x, int y, int fill, int rim) {
  auto draw = [fill, rim](int cx, int cy) {
    SetColor(fill);
    SetFillStyle(kSolidFill, fill);
    FillEllipse(cx, cy, 14, 7);
    SetColor(0);
    Ellipse(cx, cy, 0, 360, 14, 7);
    SetColor(rim);
    for (int yr = cy + 1; yr <= cy + 5; ++yr) Ellipse(cx, yr, 180, 360, 14, 7);
  };
  // A checker is seven drawing operations and some 250 pixels, the same at every place: each
  // pair of colours is drawn once and stamped from then on.
  static KeptDrawing kept[kColours][kColours];
  KeptDrawing& checker = kept[fill & 15][rim & 15];
  if (!checker.kept() && !checker.Record(kScreenWidth / 2, kScreenHeight / 2, draw)) {
    draw(x, y);
    return;
  }
  checker.Stamp(x, y);
  SetColor(fill);
  SetFillStyle(kSolidFill, fill);
  SetColor(rim);
}

void EraseStack(int row, int col) {
  GameState& g = Game;
  const int n = g.PointCount[row][col];
  const int x = ColumnX(row, col);
  const int top = row == 1 ? 305 - 15 * (n + 1) : 45;
  const int bottom = row == 1 ? 305 : 20 + 15 * (n + 1);
  SetFillStyle(kSolidFill, 7);
  Bar(x + 17, top, x - 17, bottom);
  // Checker 1 sits below the bar, beside the arc: the fill takes exactly its connected pixels
  // and stops at the grey gap around it.
  FloodFill(x, row == 1 ? 315 : 35, 7);
  g.LastCheckerX = static_cast<uint16_t>(x);

  // A tall stack's bar reaches into the facing point; put back the checkers it wiped there, so
  // the board always shows every checker that stands on it. A whole stack drawn again in its
  // fixed order looks exactly like a fresh one.
  const int facing_row = 3 - row;
  const int facing_col = 13 - col;
  const int m = g.PointCount[facing_row][facing_col];
  const bool touched = row == 1 ? top <= CheckerY(2, m) + 12 : bottom >= CheckerY(1, m) - 7;
  if (m > 0 && touched) {
    const int owner = g.PointOwner[facing_row][facing_col];
    DrawCheckers(facing_row, facing_col, m, g.CheckerFill[owner], g.CheckerEdge[owner]);
  }
  // The bars of the points beside the middle reach the centre line; a bear-off draws nothing
  // after the erase, so the line is whole again here already.
  DrawCentreLine();
}

void DrawStack(int row, int col, uint8_t count) {
  const GameState& g = Game;
  DrawCheckers(row, col, count, g.CheckerFill[g.CurrentPlayer], g.CheckerEdge[g.CurrentPlayer]);
  DrawCentreLine();
  // The computer's moves within one row leave a line in that row's strip, from the source to
  // the centre line, in the colour of the move's number. kept on purpose: the third move of a
  // double draws in the strip's own cyan and cannot be seen.
  if (g.CurrentPlayer == kComputer && g.BestFromRow == g.BestToRow) {
    const int y = g.CursorY[row] + g.MoveIndex;
    SetColor(g.MoveIndex);
    Line(g.LastCheckerX, y, 258, y);
  }
}

void DrawMove() {
  GameState& g = Game;
  EraseStack(g.FromRow, g.FromCol);
  g.StackHeight = g.PointCount[g.FromRow][g.FromCol];
  if (g.StackHeight > 1) DrawStack(g.FromRow, g.FromCol, g.StackHeight - 1);
  // The destination is drawn over its old stack without erasing it first.
  if (!g.BearingOff) {
    g.StackHeight = g.PointCount[g.ToRow][g.ToCol];
    DrawStack(g.ToRow, g.ToCol, g.StackHeight + 1);
  }
}

}  // namespace zm
