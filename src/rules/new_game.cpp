#include "draw/draw.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "rules/game_state.h"

namespace zm {

void SetNewGameScreenFields() {
  GameState& g = Game;
  g.CursorY[1] = 340;
  g.CursorY[2] = 5;

  g.MaxX = static_cast<uint16_t>(GetMaxX());
  g.MaxY = static_cast<uint16_t>(GetMaxY());
  g.CenterX = static_cast<uint16_t>((g.MaxX + 1) / 2);
  g.CenterY = static_cast<uint16_t>((g.MaxY + 1) / 2);

  g.CheckerFill[kHuman] = 12;
  g.CheckerEdge[kHuman] = 4;
  g.CheckerFill[kComputer] = 10;
  g.CheckerEdge[kComputer] = 2;

  // Different rows: the computer's head stack is drawn without a move trace.
  g.BestFromRow = 1;
  g.BestToRow = 2;
}

void NewGame() {
  GameState& g = Game;
  g.TurnNumber = 0;
  g.ToCol = 1;
  g.ToRow = 1;
  SetNewGameScreenFields();

  // The only seeding of the run; the title animation already draws from the generator.
  Randomize();

  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      g.PointOwner[r][c] = 0;
      g.PointCount[r][c] = 0;
    }
  }
  for (uint8_t r = 1; r <= kRows; ++r) {
    g.PointOwner[r][1] = r;
    g.PointCount[r][1] = kCheckers;
  }

  for (int c = 1; c <= kColumns; ++c) {
    g.ColumnWeight[c] = static_cast<uint8_t>(c <= 6 ? 12 - c : 5);
  }

  ShowTitle();
  // The empty board and the two heads look the same in every game: drawn once, copied after.
  static KeptScreen opening;
  opening.Draw([] {
    DrawBoard();
    for (uint8_t p = 1; p <= 2; ++p) {
      Game.CurrentPlayer = p;
      DrawStack(p, 1, kCheckers);
    }
  });

  for (uint8_t p = 1; p <= 2; ++p) {
    g.Remaining[p] = kCheckers;
    g.CanBearOff[p] = false;
    g.HomeReached[p] = false;
    g.CurrentPlayer = p;
  }
}

}  // namespace zm
