#include "greedy.h"

#include <utility>

#include "ai/computer_dice.h"
#include "rules/rules.h"

namespace zm::sim {

namespace {

// Row 1 for row 2 and back; player 1 for player 2 and back. 0, "none", stays.
uint8_t Other(uint8_t v) { return v == 1 ? 2 : v == 2 ? 1 : v; }

template <typename T>
PerPlayer<T> Exchanged(const PerPlayer<T>& a) {
  return {a[0], a[2], a[1]};
}

// Would the human's turn accept the move of the die of `index` from (row, col)?
bool HumanAccepts(GameState& h, uint8_t row, uint8_t col, uint8_t index) {
  h.MoveIndex = index;
  return JudgeHumanMove(h, row, col, index);
}

// The computer's die loop on the mirrored board; each move it makes is played on the human's
// board instead, and the mirror taken afresh from there.
class MirrorHooks {
 public:
  MirrorHooks(GameState& human, TurnPlan& plan, int* fallbacks)
      : human_(human), plan_(plan), fallbacks_(fallbacks) {}

  void Swapped() {
    std::swap(human_.Dice[1], human_.Dice[2]);
    plan_.swap = !plan_.swap;
  }
  void LargerDieBearOff() {}
  void Choose(GameState&) {}
  bool Play(GameState& m) {
    const uint8_t index = m.MoveIndex;
    if (!HumanAccepts(human_, Other(m.FromRow), m.FromCol, index) && !FirstAccepted(index)) {
      return false;  // no move the human may play: the plan ends here
    }
    plan_.moves[plan_.count++] = {human_.FromRow, human_.FromCol};
    const bool goes_on = ExecuteMove(human_);
    m = Mirrored(human_);
    return goes_on;
  }
  void TurnEnd(zm::TurnEnd) {}

 private:
  bool FirstAccepted(uint8_t index) {
    if (fallbacks_) ++*fallbacks_;
    for (uint8_t row = 1; row <= kRows; ++row) {
      for (uint8_t col = 1; col <= kColumns; ++col) {
        if (human_.PointOwner[row][col] == kHuman && HumanAccepts(human_, row, col, index)) {
          return true;
        }
      }
    }
    return false;
  }

  GameState& human_;
  TurnPlan& plan_;
  int* fallbacks_;
};

}  // namespace

GameState Mirrored(const GameState& g) {
  GameState m = g;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      m.PointOwner[Other(uint8_t(row))][col] = Other(g.PointOwner[row][col]);
      m.PointCount[Other(uint8_t(row))][col] = g.PointCount[row][col];
    }
  }
  m.Remaining = Exchanged(g.Remaining);
  m.CanBearOff = Exchanged(g.CanBearOff);
  m.HomeReached = Exchanged(g.HomeReached);
  m.CurrentPlayer = Other(g.CurrentPlayer);
  m.Opponent = Other(g.Opponent);
  m.FromRow = Other(g.FromRow);
  m.ToRow = Other(g.ToRow);
  m.BestFromRow = Other(g.BestFromRow);
  m.BestToRow = Other(g.BestToRow);
  return m;
}

TurnPlan GreedyHumanPlan(const GameState& g, int* fallbacks) {
  GameState human = g;
  human.CurrentPlayer = kHuman;
  human.Opponent = kComputer;
  // The column weights are the computer's alone and the mirror keeps them: the computer rolls
  // first in each round, so its turn has already set this round's.
  TurnPlan plan;
  GameState m = Mirrored(human);
  MirrorHooks hooks(human, plan, fallbacks);
  PlayComputerDice(m, true, hooks);
  // Equal dice exchanged change nothing but a Tab's sound.
  if (g.Dice[1] == g.Dice[2]) plan.swap = false;
  return plan;
}

}  // namespace zm::sim
