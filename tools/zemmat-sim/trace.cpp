#include "trace.h"

#include <cstdio>

#include "platform/cp866.h"

namespace zm::sim {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

namespace {

std::string Pair(int a, int b) { return "[" + std::to_string(a) + "," + std::to_string(b) + "]"; }

template <typename Row>
std::string Rows(const Row& r1, const Row& r2) {
  std::string out = "[";
  for (const Row* row : {&r1, &r2}) {
    out += row == &r1 ? "[" : ",[";
    for (int c = 1; c <= kColumns; ++c) {
      if (c > 1) out += ",";
      out += std::to_string((*row)[c]);
    }
    out += "]";
  }
  return out + "]";
}

std::string Bools(bool a, bool b) {
  return std::string("[") + (a ? "true" : "false") + "," + (b ? "true" : "false") + "]";
}

}  // namespace

GameWatcher::GameWatcher(const GameState& state, int game, std::ostream* trace,
                         std::deque<std::pair<uint8_t, uint8_t>> dice, int max_rounds)
    : state_(state), game_(game), trace_(trace), dice_(std::move(dice)), max_rounds_(max_rounds) {}

std::string GameWatcher::Head(const char* event) const {
  return std::string("{\"event\":\"") + event + "\",\"game\":" + std::to_string(game_) +
         ",\"round\":" + std::to_string(state_.TurnNumber);
}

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
  if (g.CurrentPlayer + g.Opponent != 3 || g.CurrentPlayer < 1 || g.CurrentPlayer > 2) {
    throw InvariantBroken{"game " + std::to_string(game_) + " round " +
                          std::to_string(g.TurnNumber) + ": CurrentPlayer " +
                          std::to_string(g.CurrentPlayer) + " with Opponent " +
                          std::to_string(g.Opponent)};
  }
}

void GameWatcher::OnRawRoll(const GameState& g, uint8_t& die1, uint8_t& die2) {
  if (g.CurrentPlayer == kComputer) ++rounds_;
  human_turn_ = g.CurrentPlayer == kHuman;
  if (dice_.empty()) return;
  die1 = dice_.front().first;
  die2 = dice_.front().second;
  dice_.pop_front();
}

void GameWatcher::OnRoll(const GameState& g, uint8_t raw1, uint8_t raw2) {
  if (!trace_) return;
  std::string dice;
  for (int i = 1; i <= g.MovesThisTurn; ++i) {
    dice += (i > 1 ? "," : "") + std::to_string(g.Dice[i]);
  }
  *trace_ << Head("roll") << ",\"player\":" << int(g.CurrentPlayer)
          << ",\"raw\":" << Pair(raw1, raw2) << ",\"dice\":[" << dice << "]}\n";
}

void GameWatcher::OnSwap(const GameState& g, SwapBy by) {
  if (!trace_) return;
  const char* name = by == SwapBy::kComputer ? "computer" : by == SwapBy::kTab ? "tab" : "auto";
  *trace_ << Head("swap") << ",\"player\":" << int(g.CurrentPlayer) << ",\"by\":\"" << name
          << "\",\"dice\":" << Pair(g.Dice[1], g.Dice[2]) << "}\n";
}

void GameWatcher::OnMove(const GameState& g) {
  Check();
  CheckPlayers();
  if (!trace_) return;
  *trace_ << Head("move") << ",\"player\":" << int(g.CurrentPlayer)
          << ",\"index\":" << int(g.MoveIndex) << ",\"die\":" << int(g.DieValue)
          << ",\"from\":" << Pair(g.FromRow, g.FromCol)
          << ",\"to\":" << (g.BearingOff ? std::string("\"off\"") : Pair(g.ToRow, g.ToCol))
          << "}\n";
}

void GameWatcher::OnTurnEnd(const GameState& g, TurnEnd reason) {
  Check();
  CheckPlayers();
  if (!trace_) return;
  const char* name = reason == TurnEnd::kMoves    ? "moves"
                     : reason == TurnEnd::kNoMove ? "no_move"
                                                  : "f9";
  *trace_ << Head("turn_end") << ",\"player\":" << int(g.CurrentPlayer) << ",\"reason\":\"" << name
          << "\"}\n";
}

// The board went back a move: Remaining may grow again and a flag be cleared, so what the
// checks saw before is forgotten.
void GameWatcher::OnUndo(const GameState& g) {
  have_last_ = false;
  Check();
  CheckPlayers();
  if (!trace_) return;
  *trace_ << Head("undo") << ",\"player\":" << int(g.CurrentPlayer)
          << ",\"index\":" << int(g.MoveIndex) << "}\n";
}

void GameWatcher::OnBoard(const GameState& g) {
  Check();
  if (trace_) {
    *trace_ << Head("board") << ",\"player\":" << int(g.CurrentPlayer)
            << ",\"owner\":" << Rows(g.PointOwner[1], g.PointOwner[2])
            << ",\"count\":" << Rows(g.PointCount[1], g.PointCount[2])
            << ",\"remaining\":" << Pair(g.Remaining[1], g.Remaining[2])
            << ",\"can_bear_off\":" << Bools(g.CanBearOff[1], g.CanBearOff[2])
            << ",\"home_reached\":" << Bools(g.HomeReached[1], g.HomeReached[2]) << "}\n";
  }
  // The round is over once the human's turn has returned.
  if (g.CurrentPlayer == kHuman && rounds_ >= max_rounds_) throw RoundLimit{};
}

void GameWatcher::OnGameEnd(const GameState& g, std::string_view verdict) {
  Check();
  winner_ = g.CurrentPlayer;
  if (!trace_) return;
  *trace_ << Head("end") << ",\"winner\":" << int(g.CurrentPlayer)
          << ",\"remaining\":" << Pair(g.Remaining[1], g.Remaining[2])
          << ",\"verdict\":" << JsonString(Cp866ToUtf8(verdict)) << "}\n";
}

}  // namespace zm::sim
