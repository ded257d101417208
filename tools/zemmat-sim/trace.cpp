/*
 * Observes one game, checking its state and writing a trace line for each event. Moves, turn ends,
 * undos, boards and the game's end are checked first and written after, so a position that breaks
 * a rule throws and never reaches the trace. The counters and the winner kept on the way are what
 * Run reads when the game stops.
 */
#include "trace.h"

#include "ai/game_trace.h"

namespace zm::sim {

GameWatcher::GameWatcher(const GameState& state, int game, std::ostream* trace,
                         std::deque<std::pair<uint8_t, uint8_t>> dice, int max_rounds)
    : state_(state), game_(game), trace_(trace), dice_(std::move(dice)), max_rounds_(max_rounds) {}

// Tests the position by itself, then against the one the previous check saw. The new position is
// stored only after both pass: with Remaining at 7 last time, 8 now throws.
void GameWatcher::Check() {
  const GameState& g = state_;
  std::string broken = CheckBoardInvariants(g);
  if (broken.empty() && have_last_) {
    for (int p = 1; p <= 2; ++p) {
      if (last_.CanBearOff[p] && !g.CanBearOff[p]) broken = "CanBearOff cleared";
      if (last_.HomeReached[p] && !g.HomeReached[p]) broken = "HomeReached cleared";
      if (g.Remaining[p] > last_.Remaining[p]) broken = "Remaining grew";
    }
  }
  if (!broken.empty()) {
    throw InvariantBroken{"game " + std::to_string(game_) + " round " +
                          std::to_string(g.TurnNumber) + ": " + broken};
  }
  last_ = {g.CanBearOff, g.HomeReached, g.Remaining};
  have_last_ = true;
}

// Inside a turn the mover and the other side are one of each.
void GameWatcher::CheckPlayers() {
  const GameState& g = state_;
  // The range test is needed beside the sum: 0 and 3 also add up to 3.
  if (g.CurrentPlayer + g.Opponent != 3 || g.CurrentPlayer < 1 || g.CurrentPlayer > 2) {
    throw InvariantBroken{"game " + std::to_string(game_) + " round " +
                          std::to_string(g.TurnNumber) + ": CurrentPlayer " +
                          std::to_string(g.CurrentPlayer) + " with Opponent " +
                          std::to_string(g.Opponent)};
  }
}

void GameWatcher::OnRawRoll(const GameState& g, uint8_t& die1, uint8_t& die2) {
  // The computer's roll opens a round, so the human's roll adds none.
  if (g.CurrentPlayer == kComputer) ++rounds_;
  human_turn_ = g.CurrentPlayer == kHuman;
  // Scripted rolls go to both sides in the order they are thrown; once they run out, the dice
  // passed in stay as they are.
  if (dice_.empty()) return;
  die1 = dice_.front().first;
  die2 = dice_.front().second;
  dice_.pop_front();
}

void GameWatcher::OnRoll(const GameState& g, uint8_t raw1, uint8_t raw2) {
  if (trace_) *trace_ << trace::Roll(g, game_, raw1, raw2);
}

void GameWatcher::OnSwap(const GameState& g, SwapBy by) {
  if (trace_) *trace_ << trace::Swap(g, game_, by);
}

void GameWatcher::OnMove(const GameState& g) {
  Check();
  CheckPlayers();
  if (trace_) *trace_ << trace::Move(g, game_);
}

void GameWatcher::OnTurnEnd(const GameState& g, TurnEnd reason) {
  Check();
  CheckPlayers();
  if (trace_) *trace_ << trace::TurnEnded(g, game_, reason);
}

// The board went back a move: Remaining may grow again and a flag be cleared, so what the
// checks saw before is forgotten.
void GameWatcher::OnUndo(const GameState& g) {
  // Check still tests the restored board, and stores it as the position later moves are compared
  // with.
  have_last_ = false;
  Check();
  CheckPlayers();
  if (trace_) *trace_ << trace::Undo(g, game_);
}

// With a limit of 1, the computer's roll makes rounds_ 1, its own board passes, and the human's
// board is written and then ends the game.
void GameWatcher::OnBoard(const GameState& g) {
  Check();
  if (trace_) *trace_ << trace::Board(g, game_);
  // The round is over once the human's turn has returned.
  if (g.CurrentPlayer == kHuman && rounds_ >= max_rounds_) throw RoundLimit{};
}

void GameWatcher::OnGameEnd(const GameState& g, std::string_view verdict) {
  Check();
  // Taken from the side whose turn it is at the end, and only after the check has passed.
  winner_ = g.CurrentPlayer;
  if (trace_) *trace_ << trace::End(g, game_, verdict);
}

}  // namespace zm::sim
