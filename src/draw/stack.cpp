#include "draw/draw.h"
#include "draw/table.h"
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

void DrawCentreLine(ScreenRecord& screen) {
  SetColor(1);
  // Only the bars of the points beside the middle ever reach the line: otherwise it still stands
  // as it was last drawn.
  WatchedArea& line = screen.areas.CentreLine();
  if (!line.drawn()) return;
  Line(257, 330, 257, 20);
  Line(258, 330, 258, 20);
  Line(259, 330, 259, 20);
  line.Forget();
}

}  // namespace

int ColumnX(int row, int col) { return row == 1 ? 35 * col + 30 : 485 - 35 * col; }

namespace {

void DrawCheckerOnce(int x, int y, int fill, int rim) {
  SetColor(fill);
  SetFillStyle(kSolidFill, fill);
  FillEllipse(x, y, 14, 7);
  SetColor(0);
  Ellipse(x, y, 0, 360, 14, 7);
  SetColor(rim);
  for (int yr = y + 1; yr <= y + 5; ++yr) Ellipse(x, yr, 180, 360, 14, 7);
}

// A checker is seven drawing operations and some 250 pixels, the same at every place: each
// pair of colours is drawn once and kept from then on. Null where it cannot be kept.
const KeptDrawing* KeptChecker(int fill, int rim) {
  static KeptDrawing kept[kColours][kColours];
  KeptDrawing& checker = kept[fill & 15][rim & 15];
  auto draw = [fill, rim](int x, int y) { DrawCheckerOnce(x, y, fill, rim); };
  if (!checker.kept() && !checker.Record(kScreenWidth / 2, kScreenHeight / 2, draw)) {
    return nullptr;
  }
  return &checker;
}

// The drawing state a checker leaves behind.
void LeaveCheckerState(int fill, int rim) {
  SetColor(fill);
  SetFillStyle(kSolidFill, fill);
  SetColor(rim);
}

}  // namespace

void DrawChecker(int x, int y, int fill, int rim) {
  const KeptDrawing* checker = KeptChecker(fill, rim);
  if (!checker) {
    DrawCheckerOnce(x, y, fill, rim);
    return;
  }
  checker->Stamp(x, y);
  LeaveCheckerState(fill, rim);
}

void EraseStack(const GameState& g, ScreenRecord& screen, int row, int col) {
  const int n = g.PointCount[row][col];
  const int x = ColumnX(row, col);
  const int top = row == 1 ? 305 - 15 * (n + 1) : 45;
  const int bottom = row == 1 ? 305 : 20 + 15 * (n + 1);
  SetFillStyle(kSolidFill, 7);
  Bar(x + 17, top, x - 17, bottom);
  // Checker 1 sits below the bar, beside the arc: the fill takes exactly its connected pixels
  // and stops at the grey gap around it.
  FloodFill(x, row == 1 ? 315 : 35, 7);
  screen.LastCheckerX = static_cast<uint16_t>(x);

  // A tall stack's bar reaches into the facing point; put back the checkers it wiped there, so
  // the board always shows every checker that stands on it. A whole stack drawn again in its
  // fixed order looks exactly like a fresh one.
  const int facing_row = 3 - row;
  const int facing_col = 13 - col;
  const int m = g.PointCount[facing_row][facing_col];
  const bool touched = row == 1 ? top <= CheckerY(2, m) + 12 : bottom >= CheckerY(1, m) - 7;
  if (m > 0 && touched) {
    const int owner = g.PointOwner[facing_row][facing_col];
    DrawCheckers(facing_row, facing_col, m, screen.CheckerFill[owner], screen.CheckerEdge[owner]);
  }
  // The bars of the points beside the middle reach the centre line; a bear-off draws nothing
  // after the erase, so the line is whole again here already.
  DrawCentreLine(screen);
}

namespace {

// The centre line and, in the computer's turn, the move trace, drawn after every stack.
void FinishStack(const GameState& g, ScreenRecord& screen, int row) {
  DrawCentreLine(screen);
  // The computer's moves within one row leave a line in that row's strip, from the source to
  // the centre line, in the colour of the move's number. kept on purpose: the third move of a
  // double draws in the strip's own cyan and cannot be seen.
  if (g.CurrentPlayer == kComputer && g.BestFromRow == g.BestToRow) {
    const int y = screen.CursorY[row] + g.MoveIndex;
    SetColor(g.MoveIndex);
    Line(screen.LastCheckerX, y, 258, y);
  }
}

// Stacks that stay this short, with the stack facing them, never reach each other, nor does
// the erasing bar of either reach the other: each shows just its checkers on the grey field.
bool StaysApart(const GameState& g, int row, int col, int count) {
  return count + g.PointCount[3 - row][13 - col] <= 16;
}

// Checker k of a stack is drawn under checker k + 1 in the bottom row and over it in the top
// row; only neighbours overlap. Taking off or putting on the highest checker k changes only
// its own rows, where the one other checker is k - 1, which must end on top.
void RestoreNeighbour(const KeptDrawing& checker, int row, int col, int k) {
  if (k < 2) return;
  const int x = ColumnX(row, col);
  const int y = CheckerY(row, k);
  checker.StampRows(x, CheckerY(row, k - 1), y + checker.top(), y + checker.bottom());
}

// The whole of a move where the stacks stay apart: one checker off the source, one onto the
// destination, with the drawing state the full erase and redraw would leave.
void DrawOneChecker(const GameState& g, ScreenRecord& screen, const KeptDrawing& checker, int fill,
                    int rim) {
  const int n = g.PointCount[g.FromRow][g.FromCol];
  const int x = ColumnX(g.FromRow, g.FromCol);
  SetFillStyle(kSolidFill, 7);
  checker.Cover(x, CheckerY(g.FromRow, n), 7);
  screen.LastCheckerX = static_cast<uint16_t>(x);
  DrawCentreLine(screen);
  screen.StackHeight = static_cast<uint8_t>(n);
  if (n > 1) {
    RestoreNeighbour(checker, g.FromRow, g.FromCol, n);
    LeaveCheckerState(fill, rim);
    FinishStack(g, screen, g.FromRow);
  }
  if (g.BearingOff) return;
  const int m = g.PointCount[g.ToRow][g.ToCol];
  screen.StackHeight = static_cast<uint8_t>(m);
  checker.Stamp(ColumnX(g.ToRow, g.ToCol), CheckerY(g.ToRow, m + 1));
  if (g.ToRow == 2) RestoreNeighbour(checker, g.ToRow, g.ToCol, m + 1);
  LeaveCheckerState(fill, rim);
  FinishStack(g, screen, g.ToRow);
}

}  // namespace

void DrawStack(const GameState& g, ScreenRecord& screen, int row, int col, uint8_t count) {
  DrawCheckers(row, col, count, screen.CheckerFill[g.CurrentPlayer],
               screen.CheckerEdge[g.CurrentPlayer]);
  FinishStack(g, screen, row);
}

void DrawMove(const GameState& g, ScreenRecord& screen) {
  const int fill = screen.CheckerFill[g.CurrentPlayer];
  const int rim = screen.CheckerEdge[g.CurrentPlayer];
  const KeptDrawing* checker = KeptChecker(fill, rim);
  if (checker && StaysApart(g, g.FromRow, g.FromCol, g.PointCount[g.FromRow][g.FromCol]) &&
      (g.BearingOff || StaysApart(g, g.ToRow, g.ToCol, g.PointCount[g.ToRow][g.ToCol] + 1))) {
    DrawOneChecker(g, screen, *checker, fill, rim);
    return;
  }
  EraseStack(g, screen, g.FromRow, g.FromCol);
  screen.StackHeight = g.PointCount[g.FromRow][g.FromCol];
  if (screen.StackHeight > 1) DrawStack(g, screen, g.FromRow, g.FromCol, screen.StackHeight - 1);
  // The destination is drawn over its old stack without erasing it first.
  if (!g.BearingOff) {
    screen.StackHeight = g.PointCount[g.ToRow][g.ToCol];
    DrawStack(g, screen, g.ToRow, g.ToCol, screen.StackHeight + 1);
  }
}

}  // namespace zm
