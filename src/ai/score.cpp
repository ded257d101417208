#include "ai/ai.h"
#include "rules/game_state.h"

namespace zm {

namespace {

constexpr uint8_t kEmpty = 0;

// A point on the computer's route, walked one column at a time. The route runs along row 2
// from column 1 to 12, then along row 1 from column 1 to 12.
struct RoutePoint {
  uint8_t row;
  uint8_t col;
};

// One step forward; false when the step would leave row 1 past column 12.
bool StepForward(RoutePoint& at) {
  ++at.col;
  if (at.col > kColumns) {
    if (at.row == 1) return false;
    at = {1, 1};
  }
  return true;
}

// One step back; false when the step would leave row 2 before column 1.
bool StepBack(RoutePoint& at) {
  --at.col;
  if (at.col < 1) {
    if (at.row == 2) return false;
    at = {2, kColumns};
  }
  return true;
}

uint8_t OwnerAt(const GameState& g, RoutePoint at) { return g.PointOwner[at.row][at.col]; }

int16_t SpreadBonus(const GameState& g) {
  const bool from_stack = g.PointCount[g.FromRow][g.FromCol] > 1;
  return from_stack && g.PointOwner[g.ToRow][g.ToCol] == kEmpty ? 6 : 0;
}

int16_t StartQuarterBonus(const GameState& g) {
  if (g.FromRow == 2 && g.FromCol <= 6 && g.TurnNumber > 16) {
    return static_cast<int16_t>(20 - 2 * g.FromCol);
  }
  return 0;
}

// A move into the home quarter: welcome late in the game, costly while few points are left
// behind on the first half of row 1.
int16_t HomeEntryTerm(const GameState& g) {
  if (g.ToRow != 1 || g.ToCol < 7) return 0;
  int16_t term = 0;
  if (g.FromCol <= 6 && g.TurnNumber > 16) term += 10;
  uint8_t held = 0;
  for (uint8_t col = 1; col <= 6; ++col) {
    if (g.PointOwner[1][col] == kComputer) ++held;
  }
  if (held == 0) term -= 20;
  if (held == 1) term -= 10;
  return term;
}

// Walks the human's route from its head. Behind the human's rearmost point, every point of a
// run of the mover's points (the empty destination counting as one) that stands sixth or later
// in the run, from the destination onward, is worth 20.
int16_t BlockadeBonus(const GameState& g) {
  if (g.PointOwner[g.ToRow][g.ToCol] != kEmpty) return 0;
  int16_t bonus = 0;
  uint8_t n = 0;
  bool joined = false;
  bool seen = false;
  for (uint8_t row = 1; row <= kRows; ++row) {
    for (uint8_t col = 1; col <= kColumns; ++col) {
      const uint8_t owner = g.PointOwner[row][col];
      if (owner == g.Opponent) seen = true;
      if (!seen) continue;
      if (owner == g.CurrentPlayer) {
        ++n;
      } else if (row == g.ToRow && col == g.ToCol) {
        ++n;
        joined = true;
      } else {
        n = 0;
        joined = false;
      }
      if (joined && n > 5) bonus += 20;
    }
  }
  return bonus;
}

// Taking the only checker off a point between two of the computer's points, with the human
// crowding the stretch, leaves a gap the human may fill.
int16_t VacatedPointPenalty(const GameState& g) {
  if (g.PointCount[g.FromRow][g.FromCol] > 1) return 0;
  const RoutePoint from{g.FromRow, g.FromCol};

  uint8_t p = 0;  // empty points ahead
  uint8_t q = 0;  // human points ahead
  for (RoutePoint at = from;;) {
    if (!StepForward(at)) return 0;
    const uint8_t owner = OwnerAt(g, at);
    if (owner == kComputer) break;
    if (owner == kEmpty) ++p;
    if (owner == kHuman) ++q;
  }

  uint8_t r = 0;  // empty points behind
  uint8_t s = 0;  // human points behind
  for (RoutePoint at = from;;) {
    if (!StepBack(at)) return 0;
    const uint8_t owner = OwnerAt(g, at);
    if (owner == kComputer) break;
    if (owner == kEmpty) ++r;
    if (owner == kHuman) ++s;
  }

  if (p + r < 2 && p + q + r + s > 4) return static_cast<int16_t>(-(2 - p - r) * 15);
  return 0;
}

// Once the human's head has thinned out, points 4 or more steps behind the destination that
// the computer does not hold cost a little.
int16_t TrailingGapPenalty(const GameState& g) {
  if (g.PointCount[1][1] >= 11) return 0;
  int16_t penalty = 0;
  uint8_t k = 0;
  for (RoutePoint at{g.ToRow, g.ToCol};;) {
    if (!StepBack(at)) break;
    ++k;
    const uint8_t v = OwnerAt(g, at);
    if (v == kComputer) break;
    if (k > 3) penalty -= static_cast<int16_t>((v + 1) * 2);
  }
  return penalty;
}

}  // namespace

int16_t ScoreComputerMove(int16_t score) { return ScoreComputerMove(Game, score); }

int16_t ScoreComputerMove(const GameState& g, int16_t score) {
  score += SpreadBonus(g);
  score += StartQuarterBonus(g);
  score += HomeEntryTerm(g);
  score += BlockadeBonus(g);
  score += VacatedPointPenalty(g);
  score += TrailingGapPenalty(g);
  return score;
}

}  // namespace zm
