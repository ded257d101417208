#include <algorithm>
#include <bit>

#include "ai/ai.h"
#include "rules/game_state.h"
#include "rules/point_bits.h"

namespace zm {

namespace {

constexpr uint8_t kEmpty = 0;

// The board as the terms read it, on the computer's route: along row 2 from column 1 to 12,
// then along row 1 from column 1 to 12.
struct Route {
  uint32_t empty;
  uint32_t human;
  uint32_t computer;
  int from;  // the source
  int to;    // the destination

  Route(const GameState& g, const BoardOwners& owners)
      : empty(Rotate(owners.empty)),
        human(Rotate(owners.human)),
        computer(Rotate(owners.computer)),
        from(Index(g.FromRow, g.FromCol)),
        to(Index(g.ToRow, g.ToCol)) {}

  static int Index(int row, int col) { return (row == 2 ? 0 : kColumns) + col - 1; }
};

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
int16_t HomeEntryTerm(const GameState& g, const Route& o) {
  if (g.ToRow != 1 || g.ToCol < 7) return 0;
  int16_t term = 0;
  if (g.FromCol <= 6 && g.TurnNumber > 16) term += 10;
  const int held = CountBits(o.computer & BitsBetween(kColumns, kColumns + 6));
  if (held == 0) term -= 20;
  if (held == 1) term -= 10;
  return term;
}

// Walks the human's route from its head. Behind the human's rearmost point, every point of a
// run of the mover's points (the empty destination counting as one) that stands sixth or later
// in the run, from the destination onward, is worth 20.
int16_t BlockadeBonus(const GameState& g, const BoardOwners& owners) {
  if (g.PointOwner[g.ToRow][g.ToCol] != kEmpty) return 0;
  // The mover and the other side are the two players, so neither holds the empty destination.
  const uint32_t other = owners.Of(g.Opponent);
  if (other == 0) return 0;
  const int to = PointBit(g.ToRow, g.ToCol);
  // Points before the rearmost of the other side's are not counted at all.
  if (to < std::countr_zero(other)) return 0;
  const uint32_t run = owners.Of(g.CurrentPlayer) | uint32_t{1} << to;
  // The run through the destination, first..last; it starts after the other side's point.
  const int last = to + std::countr_one(run >> to) - 1;
  const int first = to + 1 - std::countl_one(run << (31 - to));
  const int counted = std::max(to, first + 5);
  return static_cast<int16_t>(last >= counted ? 20 * (last - counted + 1) : 0);
}

// Taking the only checker off a point between two of the computer's points, with the human
// crowding the stretch, leaves a gap the human may fill.
int16_t VacatedPointPenalty(const GameState& g, const Route& o) {
  if (g.PointCount[g.FromRow][g.FromCol] > 1) return 0;
  const uint32_t ahead = o.computer & BitsBetween(o.from + 1, kRows * kColumns);
  const uint32_t behind = o.computer & BitsBetween(0, o.from);
  if (ahead == 0 || behind == 0) return 0;
  // The points up to the next of the computer's points each way.
  const uint32_t after = BitsBetween(o.from + 1, std::countr_zero(ahead));
  const uint32_t before = BitsBetween(std::bit_width(behind), o.from);
  const int p = CountBits(o.empty & after);   // empty points ahead
  const int q = CountBits(o.human & after);   // human points ahead
  const int r = CountBits(o.empty & before);  // empty points behind
  const int s = CountBits(o.human & before);  // human points behind
  if (p + r < 2 && p + q + r + s > 4) return static_cast<int16_t>(-(2 - p - r) * 15);
  return 0;
}

// Once the human's head has thinned out, points 4 or more steps behind the destination that
// the computer does not hold cost a little: 2 an empty point, 4 a human one.
int16_t TrailingGapPenalty(const GameState& g, const Route& o) {
  if (g.PointCount[1][1] >= 11) return 0;
  // Back to the computer's nearest point behind, or the start of its route.
  const uint32_t behind = o.computer & BitsBetween(0, o.to);
  const uint32_t gap = BitsBetween(std::bit_width(behind), o.to - 3);
  return static_cast<int16_t>(-2 * CountBits(o.empty & gap) - 4 * CountBits(o.human & gap));
}

}  // namespace

int16_t ScoreComputerMove(const GameState& g, int16_t score) {
  return ScoreComputerMove(g, BoardOwners(g.PointOwner), score);
}

int16_t ScoreComputerMove(const GameState& g, const BoardOwners& owners, int16_t score) {
  const Route route(g, owners);
  score += SpreadBonus(g);
  score += StartQuarterBonus(g);
  score += HomeEntryTerm(g, route);
  score += BlockadeBonus(g, owners);
  score += VacatedPointPenalty(g, route);
  score += TrailingGapPenalty(g, route);
  return score;
}

}  // namespace zm
