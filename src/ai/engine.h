#pragma once

// The stronger player: looks at every way to play a whole turn and keeps the one whose
// outcome its evaluation likes best. It plays by the game's own rules (the move check, the
// bear-off judges and the move itself, on copies of the record), for either side.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zm {

struct GameState;

// A whole turn in the order of play: first, whether to exchange Dice[1] and Dice[2]; then the
// source point of each move, each played with the turn's next die. Fewer moves than dice
// left means the turn is given up there.
struct TurnPlan {
  struct Move {
    uint8_t row = 0;
    uint8_t col = 0;
  };
  bool swap = false;
  std::array<Move, 4> moves{};
  uint8_t count = 0;
};

// The original computer's whole turn on `g` for the roll (die1, die2) as drawn, as the real
// turn plays it (round number advanced, head adjustment, weights of round 16), silently.
// False when the computer bore off its last checker.
bool PlayOriginalComputer(GameState& g, uint8_t die1, uint8_t die2);

// Carries out a plan for the human's roll (die1, die2) from the start of its turn in `g`, as
// the key loop would accept the moves. False when the human bore off its last checker; a move
// the rules refuse ends the turn there.
bool PlayHumanPlan(GameState& g, uint8_t die1, uint8_t die2, const TurnPlan& plan);
// The computer's whole turn on `g` for the roll (die1, die2) as drawn, the round number
// advanced, as the real turn plays `plan` (made by PlanComputerTurn or PlanGentleTurn on `g`
// set up by StartComputerTurn), silently. False when the computer bore off its last checker.
bool PlayComputerPlan(GameState& g, uint8_t die1, uint8_t die2, const TurnPlan& plan);
// Sets `g` up for the computer's turn with the roll (die1, die2) as drawn, the round number
// already advanced: the roll as a crowded head adjusts it, dice, moves, head open, the round's
// weights.
void StartComputerTurn(GameState& g, uint8_t die1, uint8_t die2);
// Judges the human's move of the die of `index` from (row, col) on `g` as the key loop judges
// Space: the move check, then the larger-die bear-off judge. True when the move is accepted,
// set up in g's registers for ExecuteMove.
bool JudgeHumanMove(GameState& g, uint8_t row, uint8_t col, uint8_t index);
// Every distinct play of the human's turn from where it stands in `g` (the die of g.MoveIndex
// next), both orders of the dice at the first move, each as far as a move exists: the plays
// the engine chooses among.
std::vector<TurnPlan> AllHumanPlays(const GameState& g);
// Sets `g` up for the human's turn with the roll (die1, die2): dice, moves, head open.
void StartHumanTurn(GameState& g, uint8_t die1, uint8_t die2);

namespace engine {

// The evaluation reads a position in pips, from the human's side: the race, then what the
// race does not see, each term a weight times the human's figure less the computer's. The
// tuner shares these.
enum Weight : int {
  kHeadExcess,   // per checker on the head beyond the first: one leaves per turn
  kPointsHeld,   // per point held besides the head
  kTallStack,    // per checker beyond the third on a point besides the head
  kRun2,         // per checker of the other side behind a run of 2 held points in its way
  kRun3,         // ... of 3
  kRun4,         // ... of 4
  kRun5,         // ... of 5
  kRun6,         // ... of 6 or more
  kRunReach,     // the runs' worth falls by this share per pip the checker stands behind them
  kHindrance,    // per checker, by the square of the other side's points in its next six steps
  kCrowdedHead,  // the computer's head of 10 or more: its rolls turn into doubles
  kOutside,      // per checker outside its home quarter once the other side can bear off
  kTempo,        // the side to roll
  kScale,        // pips per unit of log-odds, per square root of the pips left on the board
  kWeightCount
};
using Weights = std::array<float, kWeightCount>;
inline constexpr std::array<const char*, kWeightCount> kWeightNames = {
    "HeadExcess", "PointsHeld", "TallStack", "Run2",        "Run3",    "Run4",  "Run5",
    "Run6",       "RunReach",   "Hindrance", "CrowdedHead", "Outside", "Tempo", "Scale"};

// On top of the pip-unit evaluation, a small network learned by play against the original
// computer: its inputs are each side's checkers on every step of its own route (one, two,
// three and more), the checkers borne off, the crowded computer head, the side to roll and
// whether the computer plays by its late-round weights; its hidden layer adds what the hand
// terms miss to their log-odds, which reach the output directly.
inline constexpr int kStepInputs = 4;  // per step of a route: 1, 2, 3 or more checkers
inline constexpr int kNetInputs = 2 * 24 * kStepInputs + 5;
inline constexpr int kNetHidden = 16;
struct Net {
  std::array<std::array<float, kNetHidden>, kNetInputs> in{};  // row by input, for sparse sums
  std::array<float, kNetHidden> bias{};
  std::array<float, kNetHidden> out{};
  float out_bias = 0;
  float hand = 1;  // the weight of the hand evaluation's log-odds
};
// The non-zero inputs of one position, and the hand evaluation's log-odds for it.
struct NetInputs {
  std::array<uint16_t, 128> index{};
  std::array<float, 128> value{};
  int count = 0;
  float hand = 0;
};
// The human's chance to win; `hidden`, when given, receives the hidden layer's outputs.
double NetValue(const Net& net, const NetInputs& x, float* hidden = nullptr);

// The shipped weights.
const Weights& TunedWeights();
// The shipped network, as the game reads its table.
const Net& ShippedNet();
// The shipped network of the computer's side: the human's chance, as the strong computer meets
// the engine, learned for the computer's rules (it rolls first, its crowded head doubles).
const Net& ComputerNet();

// How the beginner level picks among the computer's plays, best first by the computer's
// network: only among the `widest` best, and each the less likely the more of the human's
// chance it gives away, by a factor e per `spread` of it.
struct Gentleness {
  std::size_t widest = 20;
  double spread = 0.1;
};

// How far the human's search looks: 0, the evaluation of each play's end; 1, the original
// computer's replies weighed in; 2, the human's next roll as well, on the best few plays, as
// far as `budget` (positions met on the way) allows, and only those within `margin` of the
// best one's chance. The game looks one ply ahead: with the learned evaluation, two won little
// more at ten times the time. The trainer sets its own.
struct SearchDepth {
  int ply = 1;
  long budget = 60000;
  double margin = 0.08;
  std::size_t widest = 8;  // the most plays looked at two ahead
  bool paired = true;      // two ahead, the computer's rolls a-b and b-a weighed as one
};

// What one Engine holds: its settings and its tables, known only to the engine's source.
struct Context;

}  // namespace engine

// One strong player: its evaluation, its search depth and the tables it fills while it
// searches. Whoever plays at the strong level holds one per game, and each thread its own; the
// shipped network and weights it reads are shared and never change.
class Engine {
 public:
  explicit Engine(engine::SearchDepth depth = {});
  Engine(Engine&&) noexcept;
  Engine& operator=(Engine&&) noexcept;
  ~Engine();

  // The human's turn from where it stands in `g`: the die of g.MoveIndex is next,
  // HeadMoveAllowed as it is now. At the first move the plan may exchange the dice (Tab),
  // unless `keep_order`. The replies it weighs are the original computer's. `chance`, when
  // given, receives the human's chance to win after the plan, as the engine sees it.
  TurnPlan PlanHumanTurn(const GameState& g, bool keep_order = false, double* chance = nullptr);

  // The computer's turn right after its roll (round weights already set): may exchange the
  // dice before the first move; must play while a move exists, as the computer always does.
  // The play its own network likes best.
  TurnPlan PlanComputerTurn(const GameState& g);
  // The same turn for the beginner level: a play drawn among the better ones, `pick` (any
  // 64 bits) deciding which; the same `pick` on the same position, the same play.
  TurnPlan PlanGentleTurn(const GameState& g, uint64_t pick,
                          const engine::Gentleness& gentleness = {});

  // The point from which the engine would play the human's current die, keeping the dice in
  // their order; none when it would play no move.
  std::optional<std::pair<uint8_t, uint8_t>> HintPoint(const GameState& g);

  // The human's chance to win from `g`, with the human to roll next: the engine's evaluation.
  double HumanWinChance(const GameState& g) const;
  // The human's chance to win from `g` where its turn has just ended, the computer to roll:
  // the original computer's replies weighed in, as PlanHumanTurn weighs each play. `map`,
  // when given, turns each chance after a reply before they are weighed.
  double HumanChanceAfterTurn(const GameState& g, double (*map)(double) = nullptr);

  // What the network reads of `g`, with `human_to_roll` or the computer to roll next.
  engine::NetInputs InputsOf(const GameState& g, bool human_to_roll) const;

  // Evaluate with `net` instead of the shipped network (the trainer), with `w` instead of the
  // shipped weights (the tuner); nullptr, the shipped one again. Either must stay as it is
  // while this engine uses it: what the engine remembered is forgotten only here.
  void UseNet(const engine::Net* net);
  // The same for the computer's side's network.
  void UseComputerNet(const engine::Net* net);
  void UseWeights(const engine::Weights* w);
  void SetSearchDepth(engine::SearchDepth depth);

 private:
  // On the heap: the tables take over 100 KB, and an engine may well live on a stack.
  std::unique_ptr<engine::Context> context_;
};

}  // namespace zm
