#include <array>
#include <string>
#include <utility>

#include "ai/ai.h"
#include "ai/computer_dice.h"
#include "ai/engine.h"
#include "draw/draw.h"
#include "draw/table.h"
#include "platform/graph.h"
#include "rules/game_state.h"
#include "rules/observer.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace zm {

namespace {

void ShowTurnNumber(uint8_t turn) {
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  SetFillStyle(kSolidFill, 4);
  SetColor(10);
  auto draw = [turn](int x, int y) {
    Bar(x, y, x + 90, y + 25);
    OutTextXY(x + 30, y + 5, std::to_string(turn));
  };
  // The box and its number are drawn once per number and stamped from then on: every game
  // counts through the same numbers.
  static std::array<KeptDrawing, 256> kept;
  KeptDrawing& box = kept[turn];
  if (!box.kept() && !box.Record(520, 162, draw)) {
    draw(520, 162);
    return;
  }
  box.Stamp(520, 162);
}

// The real turn: the move is drawn from the counts as they stand, then carried out. At the
// strong and beginner levels the engine's plan replaces the greedy choice of each scan.
class TurnHooks {
 public:
  TurnHooks(Table& t, const TurnPlan* plan) : t_(t), plan_(plan) {}
  void Swapped() { t_.watcher().OnSwap(t_.state, SwapBy::kComputer); }
  void LargerDieBearOff() { Beep(400); }
  void Choose(GameState& g) {
    if (plan_) ChoosePlanned(g, *plan_, played_);
  }
  bool Play(GameState& g) {
    ++played_;
    DrawMove(g, t_.screen);
    t_.watcher().OnMove(g);
    return ExecuteMove(g);
  }
  void TurnEnd(TurnEnd reason) { t_.watcher().OnTurnEnd(t_.state, reason); }

 private:
  Table& t_;
  const TurnPlan* plan_;
  uint8_t played_ = 0;
};

}  // namespace

uint64_t GentlePick(const Random& random, uint8_t turn) {
  uint64_t mix = random.state() ^ (uint64_t{turn} << 56);
  return SplitMix64(mix);
}

Engine& StrongEngine(Table& t) {
  if (!t.engine) t.engine = std::make_shared<Engine>();
  return *t.engine;
}

TurnResult ComputerTurn(Table& t) {
  GameState& g = t.state;
  g.CurrentPlayer = kComputer;
  g.Opponent = kHuman;
  bool swap_allowed = true;
  g.HeadMoveAllowed = true;
  ShowTurnNumber(g.TurnNumber);
  ThrowDice(t);
  SetRoundWeights(g);

  TurnPlan plan;
  const bool planned = t.level != Level::kOriginal;
  if (planned) {
    plan = t.level == Level::kStrong
               ? StrongEngine(t).PlanComputerTurn(g)
               : StrongEngine(t).PlanGentleTurn(g, GentlePick(t.random, g.TurnNumber));
    if (plan.swap) {
      std::swap(g.Dice[1], g.Dice[2]);
      swap_allowed = false;
      t.watcher().OnSwap(g, SwapBy::kComputer);
    }
  }
  TurnHooks hooks(t, planned ? &plan : nullptr);
  return PlayComputerDice(g, swap_allowed, hooks) ? TurnResult::kGoesOn : TurnResult::kGameOver;
}

}  // namespace zm
