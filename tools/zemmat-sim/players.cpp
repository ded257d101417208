#include "players.h"

#include <array>
#include <bit>
#include <memory>
#include <vector>

#include "greedy.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/point_bits.h"
#include "rules/random.h"
#include "rules/rules.h"
#include "trace.h"

namespace zm::sim {

uint32_t Rng::Below(uint32_t n) { return static_cast<uint32_t>(SplitMix64(state_) % n); }

namespace {

constexpr KeyCode Ext(uint8_t scan_code) { return KeyCode(kExtendedKey | scan_code); }

// Would Space accept the move from (row, col) now? Judged on `trial`, a copy of the game: the
// check and the bear-off judge write only registers that the next judgement sets afresh, and
// make no sound.
bool SpaceWouldAccept(GameState& trial, const BoardOwners& owners, uint8_t row, uint8_t col) {
  trial.FromRow = row;
  trial.FromCol = col;
  trial.BearingOff = false;
  CheckMove(trial, owners);
  if (!trial.MoveIsLegal || trial.BearingOff) AllowLargerDieBearOff(trial);
  return trial.MoveIsLegal;
}

// The cursor keys to the human's point (row, col) from where the cursor stands, then Space.
// "S" lands on the lowest own column of the other row and "H" on the lowest of this row; from
// there each step towards higher columns is Right on row 1 and Left on row 2.
void PlanSpaceOn(const GameState& g, uint8_t row, uint8_t col, std::deque<KeyCode>& keys) {
  if (row != g.FromRow) keys.push_back(Ext(scan::kUp));
  keys.push_back(Ext(scan::kHome));
  for (uint8_t c = 1; c < col; ++c) {
    if (g.PointOwner[row][c] == kHuman) keys.push_back(Ext(row == 1 ? scan::kRight : scan::kLeft));
  }
  keys.push_back(' ');
}

}  // namespace

void AutoPlayer::Plan() {
  const GameState& g = watcher_.state();
  std::array<std::pair<uint8_t, uint8_t>, kRows * kColumns> targets;
  std::size_t target_count = 0;
  GameState trial = g;
  const BoardOwners owners(g.PointOwner);
  for (uint32_t own = owners.human; own != 0; own &= own - 1) {
    const int bit = std::countr_zero(own);
    if (SpaceWouldAccept(trial, owners, PointRow(bit), PointCol(bit))) {
      targets[target_count++] = {PointRow(bit), PointCol(bit)};
    }
  }
  // The player has always put the backend in place again after looking, so the next wait
  // shows the screen even if nothing changed: the recorded screen sequences count those shows.
  if (owners.human != 0) SetBackend(&TheBackend());
  if (target_count == 0) {
    planned_.push_back(Ext(scan::kF9));
    return;
  }
  if (g.MoveIndex == 1 && rng_.Below(8) == 0) {
    planned_.push_back('\t');
    return;
  }
  // A move that Space kept refusing would loop for ever: give the turn up instead. Only the
  // plans that end in Space count, so a run of Tabs never ends a turn that has moves.
  const std::pair<int, int> move = {watcher_.rounds(), g.MoveIndex};
  space_plans_ = move == planned_move_ ? space_plans_ + 1 : 1;
  planned_move_ = move;
  if (space_plans_ > 4) {
    planned_.push_back(Ext(scan::kF9));
    return;
  }
  const auto [row, col] = targets[rng_.Below(static_cast<uint32_t>(target_count))];
  PlanSpaceOn(g, row, col, planned_);
}

std::optional<KeyCode> AutoPlayer::NextKey(bool blocking) {
  if (!blocking || !watcher_.human_turn()) return KeyCode(' ');  // title and its key tests
  if (planned_.empty()) Plan();
  const KeyCode key = planned_.front();
  planned_.pop_front();
  return key;
}

void PlanPlayer::Plan() {
  const GameState& g = watcher_.state();
  if (plan_round_ != watcher_.rounds()) {
    plan_round_ = watcher_.rounds();
    plan_ = planner_(g);
    tab_pending_ = plan_.swap;
  }
  if (tab_pending_) {
    tab_pending_ = false;
    planned_.push_back('\t');
    return;
  }
  // A planned move that Space refused would loop for ever; give the turn up instead.
  const std::pair<int, int> move = {watcher_.rounds(), g.MoveIndex};
  space_plans_ = move == planned_move_ ? space_plans_ + 1 : 1;
  planned_move_ = move;
  // Only Space moves on to the next move, so planning the same move again means it refused.
  if (space_plans_ > 1) ++refused_spaces_;
  if (g.MoveIndex > plan_.count || space_plans_ > 2) {
    planned_.push_back(Ext(scan::kF9));
    return;
  }
  const TurnPlan::Move& next = plan_.moves[g.MoveIndex - 1];
  PlanSpaceOn(g, next.row, next.col, planned_);
}

std::optional<KeyCode> PlanPlayer::NextKey(bool blocking) {
  if (!blocking || !watcher_.human_turn()) return KeyCode(' ');  // title and its key tests
  if (planned_.empty()) Plan();
  const KeyCode key = planned_.front();
  planned_.pop_front();
  return key;
}

TurnPlanner EnginePlanner() {
  // Shared: a planner is copied, and an engine's tables are too big to copy.
  auto engine = std::make_shared<Engine>();
  return [engine](const GameState& g) { return engine->PlanHumanTurn(g); };
}

TurnPlanner RandomPlanner(uint64_t seed) {
  auto rng = std::make_shared<Rng>(seed);
  return [rng](const GameState& g) {
    const std::vector<TurnPlan> plays = AllHumanPlays(g);
    if (plays.empty()) return TurnPlan{};
    return plays[rng->Below(static_cast<uint32_t>(plays.size()))];
  };
}

TurnPlanner GreedyPlanner() {
  return [](const GameState& g) { return GreedyHumanPlan(g); };
}

std::optional<KeyCode> MonkeyPlayer::NextKey(bool /*blocking*/) {
  // 'b' stands where Backspace stood while the game ignored it: since Backspace takes a move
  // back, a monkey that pressed it would play other games, and its signature would change.
  static constexpr KeyCode kKeys[] = {
      ' ',     ' ',     ' ',     '\t',    '\r',    'a',     'x',     '1',     '5',
      Ext(59), Ext(60), Ext(63), Ext(67), Ext(68), Ext(71), Ext(72), Ext(73), Ext(75),
      Ext(76), Ext(77), Ext(79), Ext(80), Ext(81), Ext(82), Ext(83), Ext(32), 'b',
      Ext(72), Ext(80), Ext(75), Ext(77), ' ',     ' ',     ' ',     Ext(67), Ext(71)};
  return kKeys[rng_.Below(sizeof kKeys / sizeof kKeys[0])];
}

}  // namespace zm::sim
