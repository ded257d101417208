#include <optional>

#include "ai/engine.h"
#include "human/human.h"
#include "platform/graph.h"
#include "rules/game_state.h"

namespace zm {

namespace {

bool OwnPoint(int row, int col) { return Game.PointOwner[row][col] == kHuman; }

// The first column of `row` from `from` towards `to` (inclusive, either direction) that holds
// the human's checkers.
std::optional<int> ScanRow(int row, int from, int to) {
  const int step = from <= to ? 1 : -1;
  for (int col = from; col != to + step; col += step) {
    if (OwnPoint(row, col)) return col;
  }
  return std::nullopt;
}

void PlaceCursor(int row, int col) {
  GameState& g = Game;
  g.CursorNotFound = false;
  g.FromRow = static_cast<uint8_t>(row);
  g.FromCol = static_cast<uint8_t>(col);
  const int d = row == 1 ? col : 13 - col;
  ClearCursorStrips();
  SetFillStyle(kSolidFill, 1);
  Bar(d * 35 + 13, g.CursorY[row], d * 35 + 47, g.CursorY[row] + 5);
}

}  // namespace

void MoveCursor(std::string_view command) {
  GameState& g = Game;
  g.CursorNotFound = true;
  const int row = g.FromRow;
  const int col = g.FromCol;
  std::optional<int> target;
  int target_row = row;

  if (command == "R") {
    if (col < kColumns) target = ScanRow(row, col + 1, kColumns);
  } else if (command == "L") {
    if (col > 1) target = ScanRow(row, col - 1, 1);
  } else if (command == "H") {
    // With no own point the scan ends on the last column it looked at.
    target = ScanRow(row, 1, kColumns).value_or(kColumns);
  } else if (command == "E") {
    target = ScanRow(row, kColumns, 1).value_or(1);
  } else if (command == "S") {
    target_row = 3 - row;
    target = ScanRow(target_row, 1, kColumns);
  } else if (command == "O") {
    target_row = g.ToRow;
    target = g.ToCol;
  }

  if (target) PlaceCursor(target_row, *target);
}

void ShowHint() {
  Game.CursorNotFound = true;
  static Engine engine;
  if (const auto point = engine.HintPoint(Game)) PlaceCursor(point->first, point->second);
}

void ClearCursorStrips() {
  SetFillStyle(kSolidFill, 3);
  // A strip holds at most the cursor's bar and the computer's trace lines: only what was drawn
  // there since it was last cleared is cleared again.
  static std::optional<WatchedArea> strips[kRows + 1];
  static int tops[kRows + 1];
  for (int row = 1; row <= kRows; ++row) {
    const int top = Game.CursorY[row];
    std::optional<WatchedArea>& strip = strips[row];
    if (!strip || tops[row] != top) {
      strip.reset();
      strip.emplace(0, top, 500, top + 5);
      tops[row] = top;
    }
    if (!strip->drawn()) continue;
    Bar(strip->left(), strip->top(), strip->right(), strip->bottom());
    strip->Forget();
  }
}

}  // namespace zm
