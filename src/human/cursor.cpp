#include <optional>

#include "ai/ai.h"
#include "ai/engine.h"
#include "draw/table.h"
#include "human/human.h"
#include "platform/graph.h"
#include "rules/game_state.h"

namespace zm {

namespace {

// The first column of `row` from `from` towards `to` (inclusive, either direction) that holds
// the human's checkers.
std::optional<int> ScanRow(const GameState& g, int row, int from, int to) {
  const int step = from <= to ? 1 : -1;
  for (int col = from; col != to + step; col += step) {
    if (g.PointOwner[row][col] == kHuman) return col;
  }
  return std::nullopt;
}

bool PlaceCursor(Table& t, int row, int col) {
  GameState& g = t.state;
  ScreenRecord& screen = t.screen;
  g.FromRow = static_cast<uint8_t>(row);
  g.FromCol = static_cast<uint8_t>(col);
  const int d = row == 1 ? col : 13 - col;
  ClearCursorStrips(screen);
  SetFillStyle(kSolidFill, 1);
  Bar(d * 35 + 13, screen.CursorY[row], d * 35 + 47, screen.CursorY[row] + 5);
  return true;
}

}  // namespace

bool MoveCursor(Table& t, std::string_view command) {
  const GameState& g = t.state;
  const int row = g.FromRow;
  const int col = g.FromCol;
  std::optional<int> target;
  int target_row = row;

  if (command == "R") {
    if (col < kColumns) target = ScanRow(g, row, col + 1, kColumns);
  } else if (command == "L") {
    if (col > 1) target = ScanRow(g, row, col - 1, 1);
  } else if (command == "H") {
    // With no own point the scan ends on the last column it looked at.
    target = ScanRow(g, row, 1, kColumns).value_or(kColumns);
  } else if (command == "E") {
    target = ScanRow(g, row, kColumns, 1).value_or(1);
  } else if (command == "S") {
    target_row = 3 - row;
    target = ScanRow(g, target_row, 1, kColumns);
  } else if (command == "O") {
    target_row = g.ToRow;
    target = g.ToCol;
  }

  return target && PlaceCursor(t, target_row, *target);
}

bool ShowHint(Table& t) {
  const auto point = StrongEngine(t).HintPoint(t.state);
  return point && PlaceCursor(t, point->first, point->second);
}

void ClearCursorStrips(ScreenRecord& screen) {
  SetFillStyle(kSolidFill, 3);
  // A strip holds at most the cursor's bar and the computer's trace lines: only what was drawn
  // there since it was last cleared is cleared again.
  for (int row = 1; row <= kRows; ++row) {
    WatchedArea& strip = screen.areas.Strip(row, screen.CursorY[row]);
    if (!strip.drawn()) continue;
    Bar(strip.left(), strip.top(), strip.right(), strip.bottom());
    strip.Forget();
  }
}

}  // namespace zm
