#pragma once

// A game as it is played: the rules' record, the generator its title and dice draw from, the
// screen's own record, and who watches. The program holds one and hands it to every turn; two
// tables are two games, side by side in one process if need be.

#include <array>
#include <cstdint>
#include <memory>

#include "rules/game_state.h"
#include "rules/observer.h"
#include "rules/random.h"

namespace zm {

class Engine;
class WatchedArea;

// The areas of the screen whose drawing the screen's record follows, so that it repaints only
// what was drawn there: the centre line and the two cursor strips. Made at their first use on
// the graphics then installed; a copy starts with none, and areas made afresh count as drawn
// over whole, so a copied record, which may not show the same picture, repaints them fully.
class ScreenAreas {
 public:
  ScreenAreas();
  ~ScreenAreas();
  ScreenAreas(const ScreenAreas&);
  ScreenAreas& operator=(const ScreenAreas&);

  WatchedArea& CentreLine();
  // The cursor strip of `row`, whose top is at `top`.
  WatchedArea& Strip(int row, int top);

 private:
  struct Areas;
  std::unique_ptr<Areas> areas_;
};

// What the drawing keeps of its own: the screen's size and centre, where each row's cursor
// strip lies, the players' colours, and two values of single operations.
struct ScreenRecord {
  uint16_t MaxX = 0;
  uint16_t MaxY = 0;
  uint16_t CenterX = 0;
  uint16_t CenterY = 0;
  std::array<uint16_t, kRows + 1> CursorY{};
  PerPlayer<uint8_t> CheckerFill{};
  PerPlayer<uint8_t> CheckerEdge{};
  // The count read just before a stack is redrawn, and the x of the point whose stack was
  // erased last (where a move trace starts).
  uint8_t StackHeight = 0;
  uint16_t LastCheckerX = 0;
  ScreenAreas areas;
};

// Who plays the computer's side: the original greedy player (the default); a gentler one for
// beginners, which draws its play among the engine's better ones; or the engine. At either of
// the two the engine also gives the human hints.
enum class Level { kOriginal, kStrong, kBeginner };

// How a turn left the game.
enum class TurnResult { kGoesOn, kGameOver, kQuit };

struct Table {
  GameState state;
  Random random;
  ScreenRecord screen;
  Level level = Level::kOriginal;
  // The strong level's player, made at its first use (StrongEngine); it keeps only caches, so
  // a copy of the table may share it.
  std::shared_ptr<Engine> engine;
  GameObserver* observer = &GameObserver::Silent();

  GameObserver& watcher() const { return *observer; }
};

// The screen's record as a new game sets it: the screen's size and centre, the cursor strips,
// the players' colours.
void SetUpScreen(ScreenRecord& screen);

// The dice of CurrentPlayer's turn: drawn from the table's generator, rolled, shown, and a
// double's trill.
void ThrowDice(Table& t);

}  // namespace zm
