#include "ai/engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ai/computer_dice.h"
#include "rules/game_state.h"
#include "rules/rules.h"

namespace zm {

namespace {

Level g_level = Level::kOriginal;
const engine::Network* g_network = nullptr;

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
    h *= 1099511628211ULL;
  };
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col)
      add(g.PointCount[row][col] * 3u + g.PointOwner[row][col]);
  }
  add(g.Remaining[1] | g.Remaining[2] << 8 | g.CanBearOff[1] << 16 | g.CanBearOff[2] << 17 |
      g.HomeReached[1] << 18 | g.HomeReached[2] << 19 | uint64_t{g.HeadMoveAllowed} << 20 |
      uint64_t{depth} << 24 | uint64_t{g.Dice[1]} << 32 | uint64_t{g.Dice[2]} << 40);
  return h;
}

// Collects the distinct ends of the plays of one turn.
class Plays {
 public:
  // True the first time a position is reached before the play of die `index`.
  bool FirstVisit(const GameState& g, uint8_t index) {
    return seen_.insert(PositionKey(g, index)).second;
  }
  void Add(const TurnPlan& plan, const GameState& g, bool won) {
    if (!ends_.insert(PositionKey(g, 0) ^ won).second) return;
    list.push_back({plan, g, won});
  }
  std::vector<Candidate> list;

 private:
  std::unordered_set<uint64_t> seen_;
  std::unordered_set<uint64_t> ends_;
};

// The human's moves as the key loop accepts them: the move check, and after it the larger-die
// bear-off judge. The human could end the turn at any move (F9), but the engine always plays
// on while a move exists: giving dice up does not pay often enough to weigh it every turn.
void HumanPlays(const GameState& g, uint8_t index, TurnPlan& plan, Plays& out) {
  bool moved = false;
  if (index <= g.MovesThisTurn) {
    for (uint8_t row = 1; row <= kRows; ++row) {
      for (uint8_t col = 1; col <= kColumns; ++col) {
        if (g.PointOwner[row][col] != kHuman) continue;
        GameState c = g;
        c.FromRow = row;
        c.FromCol = col;
        c.DieValue = c.Dice[index];
        c.BearingOff = false;
        CheckMove(c);
        if (!c.MoveIsLegal || c.BearingOff) AllowLargerDieBearOff(c);
        if (!c.MoveIsLegal) continue;
        moved = true;
        c.MoveIndex = index;
        plan.moves[plan.count++] = {row, col};
        if (!MoveChecker(c)) {
          out.Add(plan, c, true);
        } else if (out.FirstVisit(c, index + 1)) {
          HumanPlays(c, index + 1, plan, out);
        }
        --plan.count;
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
  bool moved = false;
  for (uint8_t row = 1; row <= kRows; ++row) {
    for (uint8_t col = 1; col <= kColumns; ++col) {
      if (g.PointOwner[row][col] != kComputer) continue;
      GameState c = g;
      c.FromRow = row;
      c.FromCol = col;
      c.DieValue = c.Dice[index];
      c.BearingOff = false;
      CheckMove(c);
      if (!c.MoveIsLegal) continue;
      moved = true;
      c.MoveIndex = index;
      plan.moves[plan.count++] = {row, col};
      if (!MoveChecker(c)) {
        out.Add(plan, c, true);
      } else if (out.FirstVisit(c, index + 1)) {
        ComputerPlays(c, index + 1, false, plan, out);
      }
      --plan.count;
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
  c.MoveIndex = index;
  plan.moves[plan.count++] = {c.FromRow, c.FromCol};
  if (!MoveChecker(c)) {
    out.Add(plan, c, true);
  } else {
    ComputerPlays(c, index + 1, false, plan, out);
  }
  --plan.count;
}

// The silent hooks of the original computer's die loop.
struct ModelHooks {
  bool alive = true;
  void Swapped() {}
  void LargerDieBearOff() {}
  void Choose(GameState&) {}
  bool Play(GameState& g) { return alive = MoveChecker(g); }
  void TurnEnd(TurnEnd) {}
};

// The probability of each roll of the computer as its turn will play it, with the head
// adjustment applied: (die1, die2, weight in 36ths).
struct Roll {
  uint8_t die1, die2, weight;
};
int ComputerRolls(const GameState& g, std::array<Roll, 36>& rolls) {
  int n = 0;
  const bool crowded = g.PointCount[2][1] >= 10;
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

float Sigmoid(float x) { return 1.0f / (1.0f + std::exp(-x)); }

double Evaluate(const GameState& g) {
  const engine::Network& net = g_network ? *g_network : engine::TrainedNetwork();
  std::array<std::pair<int16_t, float>, engine::kInputs> in;
  const int n = engine::Features(g, in);
  std::array<float, engine::kHidden> hidden;
  std::copy(net.b1, net.b1 + engine::kHidden, hidden.begin());
  for (int k = 0; k < n; ++k) {
    const float* row = net.w1 + in[k].first * engine::kHidden;
    const float v = in[k].second;
    for (int j = 0; j < engine::kHidden; ++j) hidden[j] += row[j] * v;
  }
  float out = net.b2;
  for (int j = 0; j < engine::kHidden; ++j) out += net.w2[j] * std::tanh(hidden[j]);
  return Sigmoid(out);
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
       g.HomeReached[1] << 18 | g.HomeReached[2] << 19 | (g.TurnNumber >= 15) << 20;
  return h * 1099511628211ULL;
}

// Evaluations of one search, since many replies meet in the same position.
class EvaluationCache {
 public:
  double operator()(const GameState& g) {
    const auto [it, fresh] = values_.try_emplace(EvaluationKey(g), 0.0);
    if (fresh) it->second = Evaluate(g);
    return it->second;
  }

 private:
  std::unordered_map<uint64_t, double> values_;
};

// The human's chance after its play `c`, the original computer's 36 rolls weighed in.
double ExpectedAfterReply(const Candidate& c, EvaluationCache& evaluate) {
  if (c.won) return 1.0;
  std::array<Roll, 36> rolls;
  const int n = ComputerRolls(c.after, rolls);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    GameState reply = c.after;
    if (PlayOriginalComputer(reply, rolls[i].die1, rolls[i].die2)) {
      sum += rolls[i].weight * evaluate(reply);
    }
  }
  return sum / 36.0;
}

// Plays weighed in full: the rest are judged by the evaluation of the position they leave,
// before the reply, which is rough but ranks them well enough to drop the hopeless.
constexpr std::size_t kSearched = 16;

std::vector<Candidate> HumanCandidates(const GameState& g, bool keep_order) {
  Plays out;
  TurnPlan plan;
  GameState start = g;
  start.CurrentPlayer = kHuman;
  start.Opponent = kComputer;
  HumanPlays(start, start.MoveIndex, plan, out);
  if (start.MoveIndex == 1 && !keep_order && start.Dice[1] != start.Dice[2]) {
    std::swap(start.Dice[1], start.Dice[2]);
    plan.swap = true;
    HumanPlays(start, 1, plan, out);
  }
  return std::move(out.list);
}

}  // namespace

void SetComputerLevel(Level level) { g_level = level; }
Level ComputerLevel() { return g_level; }

bool PlayOriginalComputer(GameState& g, uint8_t die1, uint8_t die2) {
  ++g.TurnNumber;
  g.CurrentPlayer = kComputer;
  g.Opponent = kHuman;
  g.HeadMoveAllowed = true;
  // The roll as RollDice adjusts it while the computer's head is crowded.
  if (g.PointCount[2][1] >= 10) {
    die1 = MinByte(die1, die2);
    die2 = MaxByte(die1, die2);
  }
  g.Dice[1] = die1;
  g.Dice[2] = die2;
  g.IsDouble = die1 == die2;
  g.MovesThisTurn = g.IsDouble ? 4 : 2;
  if (g.IsDouble) g.Dice[3] = g.Dice[4] = die1;
  SetRoundWeights(g);
  ModelHooks hooks;
  PlayComputerDice(g, true, hooks);
  return hooks.alive;
}

double HumanWinChance(const GameState& g) { return Evaluate(g); }

GameState OpeningPosition() {
  GameState g;
  for (uint8_t r = 1; r <= kRows; ++r) {
    g.PointOwner[r][1] = r;
    g.PointCount[r][1] = kCheckers;
    g.Remaining[r] = kCheckers;
  }
  for (int c = 1; c <= kColumns; ++c) g.ColumnWeight[c] = static_cast<uint8_t>(c <= 6 ? 12 - c : 5);
  g.CurrentPlayer = kComputer;
  return g;
}

void StartHumanTurn(GameState& g, uint8_t die1, uint8_t die2) {
  g.CurrentPlayer = kHuman;
  g.Opponent = kComputer;
  g.Dice[1] = die1;
  g.Dice[2] = die2;
  g.IsDouble = die1 == die2;
  g.MovesThisTurn = g.IsDouble ? 4 : 2;
  if (g.IsDouble) g.Dice[3] = g.Dice[4] = die1;
  g.HeadMoveAllowed = true;
  g.MoveIndex = 1;
}

bool PlayHumanPlan(GameState& g, uint8_t die1, uint8_t die2, const TurnPlan& plan) {
  StartHumanTurn(g, die1, die2);
  if (plan.swap) std::swap(g.Dice[1], g.Dice[2]);
  for (uint8_t k = 0; k < plan.count && k < g.MovesThisTurn; ++k) {
    g.MoveIndex = static_cast<uint8_t>(k + 1);
    g.FromRow = plan.moves[k].row;
    g.FromCol = plan.moves[k].col;
    g.DieValue = g.Dice[g.MoveIndex];
    g.BearingOff = false;
    CheckMove(g);
    if (!g.MoveIsLegal || g.BearingOff) AllowLargerDieBearOff(g);
    if (!g.MoveIsLegal) break;
    if (!MoveChecker(g)) return false;
  }
  return true;
}

TurnPlan PlanHumanTurn(const GameState& g, bool keep_order, double* chance) {
  std::vector<Candidate> candidates = HumanCandidates(g, keep_order);
  EvaluationCache evaluate;
  if (candidates.size() > kSearched) {
    std::vector<std::pair<double, std::size_t>> ranked;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      ranked.push_back({candidates[i].won ? 2.0 : evaluate(candidates[i].after), i});
    }
    std::partial_sort(ranked.begin(), ranked.begin() + kSearched, ranked.end(),
                      [](const auto& a, const auto& b) {
                        return a.first > b.first || (a.first == b.first && a.second < b.second);
                      });
    std::vector<Candidate> kept;
    for (std::size_t k = 0; k < kSearched; ++k) kept.push_back(candidates[ranked[k].second]);
    candidates = std::move(kept);
  }
  const Candidate* best = nullptr;
  double best_value = -1;
  for (const Candidate& c : candidates) {
    const double value = ExpectedAfterReply(c, evaluate);
    // Among equal chances the longer play: giving dice up is never free.
    if (value > best_value || (value == best_value && c.plan.count > best->plan.count)) {
      best_value = value;
      best = &c;
    }
  }
  if (chance) *chance = best_value;
  return best ? best->plan : TurnPlan{};
}

TurnPlan PlanComputerTurn(const GameState& g) {
  Plays out;
  TurnPlan plan;
  GameState start = g;
  ComputerPlays(start, 1, true, plan, out);
  if (start.Dice[1] != start.Dice[2]) {
    std::swap(start.Dice[1], start.Dice[2]);
    plan.swap = true;
    ComputerPlays(start, 1, false, plan, out);
  }
  const Candidate* best = nullptr;
  double best_value = 2;
  for (const Candidate& c : out.list) {
    const double value = c.won ? 0.0 : Evaluate(c.after);
    if (value < best_value) {
      best_value = value;
      best = &c;
    }
  }
  return best ? best->plan : TurnPlan{};
}

std::optional<std::pair<uint8_t, uint8_t>> HintPoint(const GameState& g) {
  const TurnPlan plan = PlanHumanTurn(g, true);
  if (plan.count == 0) return std::nullopt;
  return std::pair{plan.moves[0].row, plan.moves[0].col};
}

namespace engine {

void UseNetwork(const Network* net) { g_network = net; }

int Features(const GameState& g, std::array<std::pair<int16_t, float>, kInputs>& in) {
  int n = 0;
  auto put = [&](int index, float value) {
    if (value != 0) in[n++] = {static_cast<int16_t>(index), value};
  };
  // Each side's checkers along its own route, 1..24 from its head.
  std::array<std::array<uint8_t, 25>, 3> route{};
  std::array<int, 3> pips{};
  for (uint8_t side = 1; side <= 2; ++side) {
    for (uint8_t row = 1; row <= kRows; ++row) {
      for (uint8_t col = 1; col <= kColumns; ++col) {
        if (g.PointOwner[row][col] != side) continue;
        const int i = row == side ? col : kColumns + col;
        const uint8_t count = g.PointCount[row][col];
        route[side][i] = count;
        pips[side] += count * (25 - i);
        const int base = (side - 1) * 96 + (i - 1) * 4;
        put(base, 1);
        if (count >= 2) put(base + 1, 1);
        if (count >= 3) put(base + 2, 1);
        if (count > 3) put(base + 3, (count - 3) / 4.0f);
      }
    }
  }
  for (uint8_t side = 1; side <= 2; ++side) {
    const int s = side - 1;
    put(192 + s, (kCheckers - g.Remaining[side]) / 15.0f);
    put(194 + s, pips[side] / 150.0f);
    put(196 + s, g.CanBearOff[side] ? 1 : 0);
    put(198 + s, g.HomeReached[side] ? 1 : 0);
  }
  put(200, g.TurnNumber >= 15 ? 1 : 0);
  put(201, g.PointCount[2][1] >= 10 ? 1 : 0);
  // The longest run of a side's points in front of the other side's rearmost checker, and how
  // many of the other side's checkers stand behind it when it is long enough to hurt.
  for (uint8_t side = 1; side <= 2; ++side) {
    const uint8_t other = 3 - side;
    int rear = 0;
    while (rear < 24 && route[other][rear + 1] == 0) ++rear;
    ++rear;  // the other side's rearmost point along its route, 25 when none is left
    int best = 0, best_start = 0, run = 0;
    for (int i = rear + 1; i <= 24; ++i) {
      // Point i of the other side's route is point i +- 12 of this side's.
      const int mine = i > kColumns ? i - kColumns : i + kColumns;
      if (route[side][mine] > 0) {
        if (++run > best) {
          best = run;
          best_start = i - run + 1;
        }
      } else {
        run = 0;
      }
    }
    int behind = 0;
    if (best >= 4) {
      for (int i = 1; i < best_start; ++i) behind += route[other][i];
    }
    put(202 + side - 1, best / 6.0f);
    put(204 + side - 1, behind / 15.0f);
  }
  return n;
}

}  // namespace engine

}  // namespace zm
