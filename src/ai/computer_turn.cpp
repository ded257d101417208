#include <array>
#include <string>
#include <utility>

#include "ai/ai.h"
#include "ai/computer_dice.h"
#include "ai/engine.h"
#include "draw/draw.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/rules.h"
#include "shell/observer.h"

namespace zm {

namespace {

void ShowTurnNumber() {
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  SetFillStyle(kSolidFill, 4);
  SetColor(10);
  auto draw = [](int x, int y) {
    Bar(x, y, x + 90, y + 25);
    OutTextXY(x + 30, y + 5, std::to_string(Game.TurnNumber));
  };
  // The box and its number are drawn once per number and stamped from then on: every game
  // counts through the same numbers.
  static std::array<KeptDrawing, 256> kept;
  KeptDrawing& box = kept[Game.TurnNumber];
  if (!box.kept() && !box.Record(520, 162, draw)) {
    draw(520, 162);
    return;
  }
  box.Stamp(520, 162);
}

// The real turn: the move is drawn from the counts as they stand, then carried out. At the
// strong level the engine's plan replaces the greedy choice of each scan.
class TurnHooks {
 public:
  explicit TurnHooks(const TurnPlan* plan) : plan_(plan) {}
  void Swapped() { Observer().OnSwap(SwapBy::kComputer); }
  void LargerDieBearOff() {
    Sound(400);
    Delay(50);
    NoSound();
  }
  void Choose(GameState& g) {
    if (!plan_ || played_ >= plan_->count) return;
    // The move check itself puts the planned move into the Best* registers.
    const GameState before = g;
    g.FromRow = plan_->moves[played_].row;
    g.FromCol = plan_->moves[played_].col;
    g.BestScore = INT16_MIN;
    CheckMove(g);
    if (!g.MoveIsLegal) g = before;
  }
  bool Play(GameState&) {
    ++played_;
    DrawMove();
    Observer().OnMove();
    ExecuteMove();
    return true;
  }
  void TurnEnd(TurnEnd reason) { Observer().OnTurnEnd(reason); }

 private:
  const TurnPlan* plan_;
  uint8_t played_ = 0;
};

}  // namespace

void ComputerTurn() {
  GameState& g = Game;
  g.CurrentPlayer = kComputer;
  g.Opponent = kHuman;
  bool swap_allowed = true;
  g.HeadMoveAllowed = true;
  ShowTurnNumber();
  RollDice();
  SetRoundWeights(g);

  TurnPlan plan;
  const bool strong = ComputerLevel() == Level::kStrong;
  if (strong) {
    static Engine engine;
    plan = engine.PlanComputerTurn(g);
    if (plan.swap) {
      std::swap(g.Dice[1], g.Dice[2]);
      swap_allowed = false;
      Observer().OnSwap(SwapBy::kComputer);
    }
  }
  TurnHooks hooks(strong ? &plan : nullptr);
  PlayComputerDice(g, swap_allowed, hooks);
}

}  // namespace zm
