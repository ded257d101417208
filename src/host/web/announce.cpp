/*
 * Turns game events and key reads into calls on the page's module object; a hook the page has not
 * set is skipped. A refused move has no event of its own and is inferred: KeyTaken notes the point
 * a key tries, a following move or turn end clears it, and KeyWanted reports one still noted. So
 * each key read has to call KeyWanted first and KeyTaken after.
 */
#include "host/web/announce.h"

#include <emscripten.h>

#include <string>

#include "platform/cp866.h"
#include "rules/game_state.h"

// clang-format off
EM_JS(void, JsAnnounce, (int kind, int side, int a, int b, int c), {
  if (Module['announce']) Module['announce'](kind, side, a, b, c);
});

EM_JS(void, JsAnnounceVerdict, (int winner, const char* verdict), {
  if (Module['verdict']) Module['verdict'](winner, UTF8ToString(verdict));
});
// clang-format on

namespace zm {

namespace {

void Send(Announcement kind, int side, int a = 0, int b = 0, int c = 0) {
  JsAnnounce(static_cast<int>(kind), side, a, b, c);
}

}  // namespace

// Column 3 gives 3 in the human's row and 15 in the other.
int PointNumber(int row, int col) { return row == kHuman ? col : 12 + col; }

void Announcer::OnRoll(const GameState& g, uint8_t, uint8_t) {
  // The address is kept, not a copy: g must outlive the key reads that follow, which see its
  // cursor and die as they stand by then.
  game_ = &g;
  humans_turn_ = g.CurrentPlayer == kHuman;
  help_open_ = false;
  tried_point_ = 0;
  Send(Announcement::kRoll, g.CurrentPlayer, g.Dice[1], g.Dice[2], g.MovesThisTurn == 4);
}

void Announcer::OnSwap(const GameState& g, SwapBy by) {
  // kept on purpose: the computer's exchange is not shown, so it is not told either.
  if (by == SwapBy::kComputer) return;
  tried_point_ = 0;
  Send(Announcement::kSwap, g.CurrentPlayer, g.Dice[1], g.Dice[2], by == SwapBy::kTab ? 1 : 2);
}

void Announcer::OnMove(const GameState& g) {
  tried_point_ = 0;
  Send(Announcement::kMove, g.CurrentPlayer, PointNumber(g.FromRow, g.FromCol),
       g.BearingOff ? 25 : PointNumber(g.ToRow, g.ToCol), g.DieValue);
}

void Announcer::OnTurnEnd(const GameState& g, TurnEnd reason) {
  tried_point_ = 0;
  humans_turn_ = false;
  const int why = reason == TurnEnd::kMoves ? 1 : reason == TurnEnd::kNoMove ? 2 : 3;
  Send(Announcement::kTurnEnd, g.CurrentPlayer, why);
}

void Announcer::OnGameEnd(const GameState& g, std::string_view verdict) {
  humans_turn_ = false;
  tried_point_ = 0;
  // A verdict is drawn with its leading blank; the page's sentence needs none.
  std::string text = Cp866ToUtf8(verdict);
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  // The computer is named the winner unless the human has nothing remaining.
  JsAnnounceVerdict(g.Remaining[kHuman] == 0 ? kHuman : kComputer, text.c_str());
}

void Announcer::KeyWanted() {
  if (tried_point_ != 0 && game_ != nullptr) {
    Send(Announcement::kRefused, kHuman, tried_point_, game_->DieValue);
  }
  tried_point_ = 0;
}

void Announcer::KeyTaken(KeyCode key) {
  if (!humans_turn_ || game_ == nullptr) return;
  // Without this, a Space that closes the help would be noted as a tried move and reported as
  // refused at the next read.
  if (help_open_) {  // the key that closes the help window does nothing else
    help_open_ = false;
    return;
  }
  const GameState& g = *game_;
  if (key == (kExtendedKey | scan::kF1)) {
    help_open_ = true;
  } else if (key == ' ') {
    tried_point_ = PointNumber(g.FromRow, g.FromCol);
  } else if ((key & kPointerKey) != 0 && PointerRow(key) >= 1 && PointerRow(key) <= 2) {
    const int row = PointerRow(key), col = PointerCol(key);
    // A tap on a point the human does not own notes nothing, so no refusal follows from it.
    if (g.PointOwner[row][col] == kHuman) tried_point_ = PointNumber(row, col);
  }
}

}  // namespace zm
