#include "ai/engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ai/computer_dice.h"
#include "rules/game_state.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace zm {

namespace {

// A turn played out on a copy of the record, and where it ends.
struct Candidate {
  TurnPlan plan;
  GameState after;
  bool won = false;  // the mover bore off its last checker
};

// Identifies a position for the purpose of telling plays apart: the board, the checkers off
// and the flags a later move reads.
uint64_t PositionKey(const GameState& g, uint8_t depth) {
  uint64_t h = 14695981039346656037ULL;
  auto add = [&h](uint64_t v) {
    h ^= v;
    h *= 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  };
  // Eight points at a time: the rows lie one after the other in the record.
  const uint8_t* owner = &g.PointOwner[0][0];
  const uint8_t* count = &g.PointCount[0][0];
  constexpr std::size_t kBytes = sizeof g.PointOwner;
  static_assert(sizeof g.PointCount == kBytes);
  for (std::size_t i = 0; i < kBytes; i += 8) {
    uint64_t o = 0, c = 0;
    std::memcpy(&o, owner + i, std::min<std::size_t>(8, kBytes - i));
    std::memcpy(&c, count + i, std::min<std::size_t>(8, kBytes - i));
    add(o);
    add(c);
  }
  add(g.Remaining[1] | g.Remaining[2] << 8 | g.CanBearOff[1] << 16 | g.CanBearOff[2] << 17 |
      g.HomeReached[1] << 18 | g.HomeReached[2] << 19 | uint64_t{g.HeadMoveAllowed} << 20 |
      uint64_t{depth} << 24 | uint64_t{g.Dice[1]} << 32 | uint64_t{g.Dice[2]} << 40);
  return h;
}

// The positions met by one turn's plays, by key: open addressing in a table kept at most half
// full, a key of 0 marking an empty slot. Smaller in the page than the standard hash set.
class KeySet {
 public:
  // True when `key` is new.
  bool Insert(uint64_t key) {
    key |= key == 0;
    if (2 * (used_ + 1) > keys_.size()) Grow();
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = Slot(key);; i = (i + 1) & mask) {
      if (keys_[i] == key) return false;
      if (keys_[i] == 0) {
        keys_[i] = key;
        ++used_;
        return true;
      }
    }
  }

 private:
  std::size_t Slot(uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
  }
  void Grow() {
    std::vector<uint64_t> keys(std::size_t{1} << ++bits_);
    keys.swap(keys_);
    used_ = 0;
    for (const uint64_t key : keys) {
      if (key != 0) Insert(key);
    }
  }
  std::vector<uint64_t> keys_;
  std::size_t used_ = 0;
  int bits_ = 5;
};

// Collects the distinct ends of the plays of one turn.
class Plays {
 public:
  // True the first time a position is reached before the play of die `index`.
  bool FirstVisit(const GameState& g, uint8_t index) { return seen_.Insert(PositionKey(g, index)); }
  void Add(const TurnPlan& plan, const GameState& g, bool won) {
    if (!ends_.Insert(PositionKey(g, 0) ^ won)) return;
    list.push_back({plan, g, won});
  }
  std::vector<Candidate> list;

 private:
  KeySet seen_;
  KeySet ends_;
};

// Readies the move of the die of `index` from (row, col) on `g` and has the move check judge
// it.
void Judge(GameState& g, uint8_t row, uint8_t col, uint8_t index) {
  g.FromRow = row;
  g.FromCol = col;
  g.DieValue = g.Dice[index];
  g.BearingOff = false;
  CheckMove(g);
}

// Carries out the accepted move `c` of the die of `index`, its source in the plan meanwhile,
// and goes on with `next` from where it leaves the board, unless that ends the game or was met
// before.
template <typename Out, typename Next>
void PlayOn(GameState& c, uint8_t index, TurnPlan& plan, Out& out, Next&& next) {
  c.MoveIndex = index;
  plan.moves[plan.count++] = {c.FromRow, c.FromCol};
  if (!ExecuteMove(c)) {
    out.Add(plan, c, true);
  } else if (out.FirstVisit(c, index + 1)) {
    next(c);
  }
  --plan.count;
}

// The human's moves as the key loop accepts them: the move check, and after it the larger-die
// bear-off judge. The human could end the turn at any move (F9), but the engine always plays
// on while a move exists: giving dice up does not pay often enough to weigh it every turn.
template <typename Out>
void HumanPlays(const GameState& g, uint8_t index, TurnPlan& plan, Out& out) {
  bool moved = false;
  if (index <= g.MovesThisTurn) {
    for (uint8_t row = 1; row <= kRows; ++row) {
      for (uint8_t col = 1; col <= kColumns; ++col) {
        if (g.PointOwner[row][col] != kHuman) continue;
        GameState c = g;
        JudgeHumanMove(c, row, col, index);
        if (!c.MoveIsLegal) continue;
        moved = true;
        PlayOn(c, index, plan, out,
               [&](const GameState& next) { HumanPlays(next, index + 1, plan, out); });
      }
    }
  }
  if (!moved) out.Add(plan, g, false);
}

// The computer's moves as its die loop allows them: a move whenever one exists, the one
// exchange of the dice when the first die has none, the larger-die bear-off it finds itself.
void ComputerPlays(const GameState& g, uint8_t index, bool swap_allowed, TurnPlan& plan,
                   Plays& out) {
  if (index > g.MovesThisTurn) {
    out.Add(plan, g, false);
    return;
  }
  auto play_on = [&](const GameState& next) { ComputerPlays(next, index + 1, false, plan, out); };
  bool moved = false;
  for (uint8_t row = 1; row <= kRows; ++row) {
    for (uint8_t col = 1; col <= kColumns; ++col) {
      if (g.PointOwner[row][col] != kComputer) continue;
      GameState c = g;
      Judge(c, row, col, index);
      if (!c.MoveIsLegal) continue;
      moved = true;
      PlayOn(c, index, plan, out, play_on);
    }
  }
  if (moved) return;
  GameState c = g;
  if (swap_allowed) {
    std::swap(c.Dice[1], c.Dice[2]);
    ComputerPlays(c, 1, false, plan, out);
    return;
  }
  c.DieValue = c.Dice[index];
  if (!c.CanBearOff[kComputer] || !FindLargerDieBearOff(c)) {
    out.Add(plan, g, false);
    return;
  }
  c.FromRow = c.BestFromRow;
  c.FromCol = c.BestFromCol;
  PlayOn(c, index, plan, out, play_on);
}

// Plays the turn from `start` with `play`, and when `exchange` and the dice differ, again with
// them exchanged, the plan marked so.
template <typename Play>
void EachOrder(GameState& start, TurnPlan& plan, bool exchange, Play&& play) {
  play(start);
  if (!exchange || start.Dice[1] == start.Dice[2]) return;
  std::swap(start.Dice[1], start.Dice[2]);
  plan.swap = true;
  play(start);
}

// The silent hooks of the original computer's die loop.
struct ModelHooks {
  bool alive = true;
  void Swapped() {}
  void LargerDieBearOff() {}
  void Choose(GameState&) {}
  bool Play(GameState& g) { return alive = ExecuteMove(g); }
  void TurnEnd(TurnEnd) {}
};

// The same with a plan's moves in place of the scan's choices.
struct PlanHooks : ModelHooks {
  explicit PlanHooks(const TurnPlan& p) : plan(p) {}
  void Choose(GameState& g) { ChoosePlanned(g, plan, played); }
  bool Play(GameState& g) {
    ++played;
    return ModelHooks::Play(g);
  }
  const TurnPlan& plan;
  uint8_t played = 0;
};

// The probability of each roll of the computer as its turn will play it, with the head
// adjustment applied: (die1, die2, weight in 36ths).
struct Roll {
  uint8_t die1, die2, weight;
};
int ComputerRolls(const GameState& g, std::array<Roll, 36>& rolls) {
  int n = 0;
  const bool crowded = g.PointCount[kComputer][1] >= kCrowdedHead;
  for (uint8_t a = 1; a <= 6; ++a) {
    for (uint8_t b = 1; b <= 6; ++b) {
      if (crowded && a > b) continue;  // played as the double of b, counted below
      uint8_t weight = 1;
      if (crowded && a == b) weight = static_cast<uint8_t>(7 - a);
      rolls[n++] = {a, b, weight};
    }
  }
  return n;
}

// Whether the computer's next turn plays by the weights it takes on in round 16.
bool LateRounds(const GameState& g) { return g.TurnNumber >= 15; }

// Each side's checkers by the steps of its own route, 1 (its head) to 24.
struct Route {
  std::array<std::array<uint8_t, 26>, 3> at{};
  std::array<int, 3> pips{};
  std::array<int, 3> rear{};  // the rearmost occupied step; 25 when none is left
};

Route RouteOf(const GameState& g) {
  Route r;
  for (uint8_t row = 1; row <= kRows; ++row) {
    for (uint8_t col = 1; col <= kColumns; ++col) {
      const uint8_t side = g.PointOwner[row][col];
      if (side == 0) continue;
      const int step = row == side ? col : kColumns + col;
      r.at[side][step] = g.PointCount[row][col];
      r.pips[side] += g.PointCount[row][col] * (25 - step);
    }
  }
  for (uint8_t side = 1; side <= 2; ++side) {
    int rear = 1;
    while (rear <= 24 && r.at[side][rear] == 0) ++rear;
    r.rear[side] = rear;
  }
  return r;
}

// Step `i` of one side's route is step i +- 12 of the other's.
int OtherStep(int i) { return i > kColumns ? i - kColumns : i + kColumns; }

// The evaluation one engine reads with: its network, its hand weights, and the share of a
// run's worth left at each distance behind it, which the weights set.
struct Evaluation {
  const engine::Net* net = &engine::ShippedNet();
  const engine::Weights* weights = nullptr;
  std::array<float, 25> reach{};

  void SetWeights(const engine::Weights& w) {
    weights = &w;
    for (int d = 0; d <= 24; ++d) reach[d] = 1.0f / (1.0f + w[engine::kRunReach] * d);
  }
};

// What `side` has in pips beyond the race: its head, its points, its stacks, and the runs of
// its points in the other side's way, worth more the more checkers they hold back.
double Shape(const Route& r, uint8_t side, const Evaluation& e) {
  const engine::Weights& w = *e.weights;
  const uint8_t other = 3 - side;
  const auto& mine = r.at[side];
  const auto& theirs = r.at[other];
  // How many of this side's steps up to each one the other side holds.
  std::array<uint8_t, 25> held_before{};
  for (int j = 1; j <= 24; ++j) held_before[j] = held_before[j - 1] + (theirs[OtherStep(j)] > 0);
  double v = -w[engine::kHeadExcess] * std::max(0, mine[1] - 1);
  int points = 0, tall = 0, hindered = 0;
  for (int i = 1; i <= 24; ++i) {
    if (mine[i] == 0) continue;
    if (i > 1) {
      ++points;
      tall += std::max(0, mine[i] - 3);
    }
    const int blocked = held_before[std::min(i + 6, 24)] - held_before[i];
    hindered += mine[i] * blocked * blocked;
  }
  v += w[engine::kPointsHeld] * points - w[engine::kTallStack] * tall -
       w[engine::kHindrance] * hindered / 6.0;
  // Runs along the other side's route, in front of its rearmost checker; a checker counts
  // less the farther behind a run it stands.
  const int rear = r.rear[other];
  int i = rear + 1;
  while (i <= 24) {
    if (mine[OtherStep(i)] == 0) {
      ++i;
      continue;
    }
    const int start = i;
    while (i <= 24 && mine[OtherStep(i)] > 0) ++i;
    const int length = i - start;
    if (length < 2) continue;
    float held = 0;
    for (int j = rear; j < start; ++j) held += theirs[j] * e.reach[start - j - 1];
    v += w[engine::kRun2 + std::min(length, 6) - 2] * held;
  }
  if (r.rear[other] > 18) {  // the other side bears off: every checker outside costs a roll
    int outside = 0;
    for (int j = 1; j <= 18; ++j) outside += mine[j];
    v -= w[engine::kOutside] * outside;
  }
  return v;
}

// The hand evaluation's log-odds of the human's win, with `human_to_roll` or the computer to
// roll.
float HandLogit(const Route& r, bool human_to_roll, const Evaluation& e) {
  const engine::Weights& w = *e.weights;
  double score = r.pips[kComputer] - r.pips[kHuman];
  score += Shape(r, kHuman, e) - Shape(r, kComputer, e);
  if (r.at[kComputer][1] >= kCrowdedHead) score -= w[engine::kCrowdedHead];
  score += human_to_roll ? w[engine::kTempo] : -w[engine::kTempo];
  const double scale = w[engine::kScale] * std::sqrt(r.pips[kHuman] + r.pips[kComputer] + 4.0);
  return static_cast<float>(score / scale);
}

engine::NetInputs InputsOf(const GameState& g, bool human_to_roll, const Evaluation& e) {
  const Route r = RouteOf(g);
  engine::NetInputs x;
  x.hand = HandLogit(r, human_to_roll, e);
  auto add = [&x](int index, float value) {
    x.index[x.count] = static_cast<uint16_t>(index);
    x.value[x.count++] = value;
  };
  for (int side = 0; side < 2; ++side) {
    const auto& at = r.at[side + 1];
    for (int step = 1; step <= 24; ++step) {
      const int n = at[step];
      if (n == 0) continue;
      const int base = (side * 24 + step - 1) * engine::kStepInputs;
      add(base, 1);
      if (n >= 2) add(base + 1, 1);
      if (n >= 3) add(base + 2, 1);
      if (n >= 4) add(base + 3, (n - 3) / 4.0f);
    }
  }
  constexpr int kExtra = 2 * 24 * engine::kStepInputs;
  for (uint8_t side = 1; side <= 2; ++side) {
    if (g.Remaining[side] < kCheckers) {
      add(kExtra + side - 1, (kCheckers - g.Remaining[side]) / static_cast<float>(kCheckers));
    }
  }
  if (r.at[kComputer][1] >= kCrowdedHead) add(kExtra + 2, 1);
  if (human_to_roll) add(kExtra + 3, 1);
  if (LateRounds(g)) add(kExtra + 4, 1);
  return x;
}

// The human's chance to win, with `human_to_roll` or the computer to roll.
double Evaluate(const GameState& g, bool human_to_roll, const Evaluation& e) {
  return engine::NetValue(*e.net, InputsOf(g, human_to_roll, e));
}

// What the evaluation reads of a position, hashed.
uint64_t EvaluationKey(const GameState& g) {
  uint64_t h = 14695981039346656037ULL;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      h ^= g.PointCount[row][col] * 3u + g.PointOwner[row][col];
      h *= 1099511628211ULL;
    }
  }
  h ^= g.Remaining[1] | g.Remaining[2] << 8 | g.CanBearOff[1] << 16 | g.CanBearOff[2] << 17 |
       g.HomeReached[1] << 18 | g.HomeReached[2] << 19 | LateRounds(g) << 20;
  return h * 1099511628211ULL;
}

// Evaluations with the human to roll, remembered: many replies of a search meet in the same
// position. Each slot keeps the last position that fell into it, until the evaluation changes.
class Remembered {
 public:
  double Value(const GameState& g, const Evaluation& e) {
    const uint64_t key = EvaluationKey(g) | 1;
    Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ULL) >> 52];
    if (slot.key != key) slot = {key, Evaluate(g, true, e)};
    return slot.value;
  }
  void Forget() { slots_.fill({}); }

 private:
  struct Slot {
    uint64_t key = 0;
    double value = 0;
  };
  std::array<Slot, 4096> slots_{};
};

// The best end of the human's plays of one roll, as the evaluation sees it, without keeping
// the plays: the look two ahead meets thousands of them.
class BestEnd {
 public:
  void Reset(const Evaluation& e) {
    evaluation_ = &e;
    best = -1;
    if (++stamp_ == 0) {
      stamps_.fill(0);
      stamp_ = 1;
    }
  }
  bool FirstVisit(const GameState& g, uint8_t index) {
    ++nodes;
    const uint64_t key = PositionKey(g, index);
    for (std::size_t i = key % kSlots;; i = (i + 1) % kSlots) {
      if (stamps_[i] != stamp_) {
        stamps_[i] = stamp_;
        keys_[i] = key;
        return true;
      }
      if (keys_[i] == key) return false;
    }
  }
  void Add(const TurnPlan&, const GameState& g, bool won) {
    ++nodes;
    best = std::max(best, won ? 1.0 : Evaluate(g, false, *evaluation_));
  }
  double best = -1;
  long nodes = 0;  // positions met, the measure of the look two ahead's work

 private:
  // A turn reaches a few hundred positions at most; the table stays sparse.
  static constexpr std::size_t kSlots = 4096;
  const Evaluation* evaluation_ = nullptr;
  std::array<uint64_t, kSlots> keys_{};
  std::array<uint32_t, kSlots> stamps_{};
  uint32_t stamp_ = 0;
};

}  // namespace

namespace engine {

struct Context {
  Evaluation evaluation;
  Evaluation computer;  // the computer's side's: its own network
  SearchDepth depth;
  Remembered remembered;
  BestEnd ends;
};

}  // namespace engine

namespace {

// The human's chance after its play `c`, the original computer's 36 rolls weighed in.
double ExpectedAfterReply(const Candidate& c, engine::Context& x) {
  if (c.won) return 1.0;
  std::array<Roll, 36> rolls;
  const int n = ComputerRolls(c.after, rolls);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    GameState reply = c.after;
    if (PlayOriginalComputer(reply, rolls[i].die1, rolls[i].die2)) {
      sum += rolls[i].weight * x.remembered.Value(reply, x.evaluation);
    }
  }
  return sum / 36.0;
}

std::vector<Candidate> HumanCandidates(const GameState& g, bool keep_order) {
  Plays out;
  TurnPlan plan;
  GameState start = g;
  start.CurrentPlayer = kHuman;
  start.Opponent = kComputer;
  EachOrder(start, plan, start.MoveIndex == 1 && !keep_order,
            [&](const GameState& s) { HumanPlays(s, s.MoveIndex, plan, out); });
  return std::move(out.list);
}

// The human's chance in `g`, human to roll, when it plays each of its 21 rolls with the play
// whose end the evaluation likes best.
double BestOfNextRoll(const GameState& g, engine::Context& x) {
  BestEnd& out = x.ends;
  double sum = 0;
  for (uint8_t a = 1; a <= 6; ++a) {
    for (uint8_t b = a; b <= 6; ++b) {
      GameState start = g;
      StartHumanTurn(start, a, b);
      TurnPlan plan;
      out.Reset(x.evaluation);
      EachOrder(start, plan, true, [&](const GameState& s) { HumanPlays(s, 1, plan, out); });
      sum += (a == b ? 1 : 2) * out.best;
    }
  }
  return sum / 36.0;
}

// The same as ExpectedAfterReply with the human's next roll weighed in as well; none when the
// look two ahead has met more than `limit` positions before it is done.
std::optional<double> ExpectedTwoAhead(const Candidate& c, long limit, engine::Context& x) {
  if (c.won) return 1.0;
  std::array<Roll, 36> rolls;
  const int n = ComputerRolls(c.after, rolls);
  const bool paired = x.depth.paired && n == 36;  // not while the head turns rolls into doubles
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    Roll roll = rolls[i];
    if (paired && roll.die1 != roll.die2) {
      // One order of the two stands for both: they seldom differ by much this far ahead.
      if (roll.die1 > roll.die2) continue;
      roll.weight = 2;
    }
    GameState reply = c.after;
    if (PlayOriginalComputer(reply, roll.die1, roll.die2)) {
      sum += roll.weight * BestOfNextRoll(reply, x);
    }
    if (x.ends.nodes > limit) return std::nullopt;
  }
  return sum / 36.0;
}

// Sets `g` up for `player`'s turn with the roll (die1, die2) as drawn, rolled as the rules roll
// it (the computer's crowded head adjusts it), the head open.
void SetRoll(GameState& g, uint8_t player, uint8_t die1, uint8_t die2) {
  g.CurrentPlayer = player;
  g.Opponent = 3 - player;
  g.HeadMoveAllowed = true;
  RollDice(g, die1, die2);
}

}  // namespace

void StartComputerTurn(GameState& g, uint8_t die1, uint8_t die2) {
  SetRoll(g, kComputer, die1, die2);
  SetRoundWeights(g);
}

bool PlayOriginalComputer(GameState& g, uint8_t die1, uint8_t die2) {
  ++g.TurnNumber;
  StartComputerTurn(g, die1, die2);
  ModelHooks hooks;
  PlayComputerDice(g, true, hooks);
  return hooks.alive;
}

bool JudgeHumanMove(GameState& g, uint8_t row, uint8_t col, uint8_t index) {
  Judge(g, row, col, index);
  if (!g.MoveIsLegal || g.BearingOff) AllowLargerDieBearOff(g);
  return g.MoveIsLegal;
}

std::vector<TurnPlan> AllHumanPlays(const GameState& g) {
  std::vector<TurnPlan> plays;
  for (const Candidate& c : HumanCandidates(g, false)) plays.push_back(c.plan);
  return plays;
}

bool PlayComputerPlan(GameState& g, uint8_t die1, uint8_t die2, const TurnPlan& plan) {
  ++g.TurnNumber;
  StartComputerTurn(g, die1, die2);
  bool swap_allowed = true;
  if (plan.swap) {
    std::swap(g.Dice[1], g.Dice[2]);
    swap_allowed = false;
  }
  PlanHooks hooks(plan);
  PlayComputerDice(g, swap_allowed, hooks);
  return hooks.alive;
}

void StartHumanTurn(GameState& g, uint8_t die1, uint8_t die2) {
  SetRoll(g, kHuman, die1, die2);
  g.MoveIndex = 1;
}

bool PlayHumanPlan(GameState& g, uint8_t die1, uint8_t die2, const TurnPlan& plan) {
  StartHumanTurn(g, die1, die2);
  if (plan.swap) std::swap(g.Dice[1], g.Dice[2]);
  for (uint8_t k = 0; k < plan.count && k < g.MovesThisTurn; ++k) {
    g.MoveIndex = static_cast<uint8_t>(k + 1);
    JudgeHumanMove(g, plan.moves[k].row, plan.moves[k].col, g.MoveIndex);
    if (!g.MoveIsLegal) break;
    if (!ExecuteMove(g)) return false;
  }
  return true;
}

Engine::Engine(engine::SearchDepth depth) : context_(std::make_unique<engine::Context>()) {
  context_->evaluation.SetWeights(engine::TunedWeights());
  context_->computer.SetWeights(engine::TunedWeights());
  context_->computer.net = &engine::ComputerNet();
  context_->depth = depth;
}
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;
Engine::~Engine() = default;

TurnPlan Engine::PlanHumanTurn(const GameState& g, bool keep_order, double* chance) {
  engine::Context& x = *context_;
  const engine::SearchDepth& depth = x.depth;
  const std::vector<Candidate> candidates = HumanCandidates(g, keep_order);
  for (const Candidate& c : candidates) {
    if (!c.won) continue;
    if (chance) *chance = 1.0;
    return c.plan;
  }
  if (candidates.empty()) {
    if (chance) *chance = ExpectedAfterReply({TurnPlan{}, g, false}, x);
    return {};
  }
  // Each play's value, and its place in the list, best first; among equal values the longer
  // play, since giving dice up is never free.
  std::vector<std::pair<double, std::size_t>> ranked;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    double value = 0;
    if (candidates.size() == 1) {
      value = 0;
    } else if (depth.ply == 0) {
      value = c.won ? 1.0 : Evaluate(c.after, false, x.evaluation);
    } else {
      value = ExpectedAfterReply(c, x);
    }
    ranked.push_back({value, i});
  }
  auto better = [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    const int la = candidates[a.second].plan.count, lb = candidates[b.second].plan.count;
    return la != lb ? la > lb : a.second < b.second;
  };
  std::sort(ranked.begin(), ranked.end(), better);
  if (depth.ply >= 2 && ranked.size() > 1 && ranked[1].first >= ranked[0].first - depth.margin) {
    // The plays close to the best, looked at again two ahead, best first, while the budget
    // lasts: counted in positions, not time, so that a game replays the same on any machine.
    // When fewer than two are done the choice stays as it was.
    x.ends.nodes = 0;
    std::vector<std::pair<double, std::size_t>> deeper;
    for (std::size_t k = 0; k < ranked.size() && k < depth.widest; ++k) {
      if (ranked[k].first < ranked[0].first - depth.margin) break;
      const std::optional<double> value =
          ExpectedTwoAhead(candidates[ranked[k].second], depth.budget, x);
      if (!value) break;
      deeper.push_back({*value, ranked[k].second});
    }
    if (deeper.size() > 1) {
      std::sort(deeper.begin(), deeper.end(), better);
      ranked = std::move(deeper);
    }
  }
  if (chance) *chance = ranked[0].first;
  return candidates[ranked[0].second].plan;
}

namespace {

// Every play of the computer's turn from `g`, with the human's chance after it as the
// computer's network sees it, best for the computer first; among equal chances the play met
// first.
std::vector<std::pair<double, TurnPlan>> RankedComputerPlays(const GameState& g,
                                                             const Evaluation& e) {
  Plays out;
  TurnPlan plan;
  GameState start = g;
  EachOrder(start, plan, true,
            [&](const GameState& s) { ComputerPlays(s, 1, !plan.swap, plan, out); });
  std::vector<std::pair<double, TurnPlan>> ranked;
  ranked.reserve(out.list.size());
  for (const Candidate& c : out.list) {
    ranked.push_back({c.won ? 0.0 : Evaluate(c.after, true, e), c.plan});
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return ranked;
}

}  // namespace

TurnPlan Engine::PlanComputerTurn(const GameState& g) {
  const auto ranked = RankedComputerPlays(g, context_->computer);
  return ranked.empty() ? TurnPlan{} : ranked.front().second;
}

TurnPlan Engine::PlanGentleTurn(const GameState& g, uint64_t pick,
                                const engine::Gentleness& gentleness) {
  const auto ranked = RankedComputerPlays(g, context_->computer);
  if (ranked.empty()) return {};
  // A play that wins at once is never passed over: a beginner sees that much.
  if (ranked.front().first == 0.0) return ranked.front().second;
  const std::size_t n = std::min(ranked.size(), std::max<std::size_t>(gentleness.widest, 1));
  std::vector<double> weight(n);
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    total += weight[i] = std::exp(-(ranked[i].first - ranked[0].first) / gentleness.spread);
  }
  // 53 bits of `pick`, mixed, make a uniform number below the total.
  double u = static_cast<double>(SplitMix64(pick) >> 11) * 0x1.0p-53 * total;
  for (std::size_t i = 0; i < n; ++i) {
    if (u < weight[i]) return ranked[i].second;
    u -= weight[i];
  }
  return ranked[n - 1].second;
}

std::optional<std::pair<uint8_t, uint8_t>> Engine::HintPoint(const GameState& g) {
  const TurnPlan plan = PlanHumanTurn(g, true);
  if (plan.count == 0) return std::nullopt;
  return std::pair{plan.moves[0].row, plan.moves[0].col};
}

double Engine::HumanWinChance(const GameState& g) const {
  return Evaluate(g, true, context_->evaluation);
}

double Engine::HumanChanceAfterTurn(const GameState& g, double (*map)(double)) {
  if (!map) return ExpectedAfterReply({TurnPlan{}, g, false}, *context_);
  engine::Context& x = *context_;
  std::array<Roll, 36> rolls;
  const int n = ComputerRolls(g, rolls);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    GameState reply = g;
    if (PlayOriginalComputer(reply, rolls[i].die1, rolls[i].die2)) {
      sum += rolls[i].weight * map(x.remembered.Value(reply, x.evaluation));
    }
  }
  return sum / 36.0;
}

engine::NetInputs Engine::InputsOf(const GameState& g, bool human_to_roll) const {
  return zm::InputsOf(g, human_to_roll, context_->evaluation);
}

void Engine::UseNet(const engine::Net* net) {
  context_->evaluation.net = net ? net : &engine::ShippedNet();
  context_->remembered.Forget();
}

void Engine::UseComputerNet(const engine::Net* net) {
  context_->computer.net = net ? net : &engine::ComputerNet();
}

void Engine::UseWeights(const engine::Weights* w) {
  context_->evaluation.SetWeights(w ? *w : engine::TunedWeights());
  context_->computer.SetWeights(w ? *w : engine::TunedWeights());
  context_->remembered.Forget();
}

void Engine::SetSearchDepth(engine::SearchDepth depth) { context_->depth = depth; }

namespace engine {

double NetValue(const Net& net, const NetInputs& x, float* hidden) {
  // The hidden sums four at a time, held in registers across the inputs: written as a plain
  // loop over the sixteen, the compiler splits them unevenly, and how depends on where the
  // loop is inlined. Each lane adds as the plain loop would, so the sums are the same.
  using Four = float __attribute__((vector_size(16)));
  static_assert(kNetHidden % 4 == 0);
  std::array<Four, kNetHidden / 4> fours;
  std::memcpy(fours.data(), net.bias.data(), sizeof fours);
  for (int k = 0; k < x.count; ++k) {
    const float* row = net.in[x.index[k]].data();
    const float v = x.value[k];
    for (std::size_t q = 0; q < fours.size(); ++q) {
      Four r;
      std::memcpy(&r, row + 4 * q, sizeof r);
      fours[q] += v * r;
    }
  }
  std::array<float, kNetHidden> sum;
  std::memcpy(sum.data(), fours.data(), sizeof sum);
  float out = net.out_bias + net.hand * x.hand;
  for (int h = 0; h < kNetHidden; ++h) {
    const float y = 1.0f / (1.0f + std::exp(-sum[h]));
    if (hidden) hidden[h] = y;
    out += net.out[h] * y;
  }
  return 1.0 / (1.0 + std::exp(-static_cast<double>(out)));
}

}  // namespace engine

}  // namespace zm
