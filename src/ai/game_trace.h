#pragma once

// The trace of a game: one JSON object per line for each moment a watcher sees (the roll, an
// exchange of the dice, a move, a move taken back, the end of a turn, the board after each
// turn, the end of the game), written by the headless runner and by the window for each game
// it finishes, and read back by the review.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/engine.h"
#include "rules/game_state.h"
#include "rules/observer.h"

namespace zm {

// A string as a JSON string literal, quotes included; `utf8` is passed through as it is.
std::string JsonString(std::string_view utf8);

// The lines of one game's trace, each ending with a newline. `game` numbers the game within
// its trace; the round is g.TurnNumber.
namespace trace {
std::string Roll(const GameState& g, int game, uint8_t raw1, uint8_t raw2);
std::string Swap(const GameState& g, int game, SwapBy by);
std::string Move(const GameState& g, int game);
std::string TurnEnded(const GameState& g, int game, TurnEnd reason);
std::string Undo(const GameState& g, int game);
std::string Board(const GameState& g, int game);
// The verdict in code page 866; none leaves it out (the window keeps the trace before it is
// shown).
std::string End(const GameState& g, int game, std::optional<std::string_view> verdict);
}  // namespace trace

// Writes one game's trace into a text it holds, and passes every moment on to `next`, the
// watcher that was there before it.
class TraceRecorder : public GameObserver {
 public:
  // Starts a new trace, headed by `first_line` (the game's own line, newline included).
  void Start(GameObserver* next, std::string first_line);
  const std::string& text() const { return text_; }
  GameObserver* next() const { return next_; }

  void OnRawRoll(const GameState& g, uint8_t& die1, uint8_t& die2) override;
  void OnRoll(const GameState& g, uint8_t raw1, uint8_t raw2) override;
  void OnSwap(const GameState& g, SwapBy by) override;
  void OnMove(const GameState& g) override;
  void OnTurnEnd(const GameState& g, TurnEnd reason) override;
  void OnUndo(const GameState& g) override;
  void OnBoard(const GameState& g) override;
  void OnGameEnd(const GameState& g, std::string_view verdict) override;

 private:
  GameObserver* next_ = &GameObserver::Silent();
  std::string text_;
};

// One move as a trace tells it: the source point, the destination (ToCol 13 when borne off)
// and the die.
struct TracedMove {
  uint8_t from_row = 0;
  uint8_t from_col = 0;
  uint8_t to_row = 0;
  uint8_t to_col = 0;
  uint8_t die = 0;
};

// One turn of the human as a trace tells it: the position before the roll (the human to
// roll, TurnNumber the round), the roll, and the moves that stood when the turn ended (those
// taken back are gone).
struct HumanTurnRecord {
  GameState before;
  uint8_t die1 = 0;
  uint8_t die2 = 0;
  std::vector<TracedMove> moves;
  bool won = false;  // the human bore off its last checker in this turn
};

struct GameRecord {
  int game = 1;
  std::optional<uint64_t> seed;  // the runner's seed of the game, when the trace names one
  uint8_t winner = 0;
  int rounds = 0;
  std::vector<HumanTurnRecord> turns;
};

// Reads every game of a trace. Any text is taken: nullopt, with one line in `error`, when it
// is not a trace, when its moves do not lead to its boards, or when a game in it did not end.
std::optional<std::vector<GameRecord>> ReadTrace(std::string_view text, std::string& error);

}  // namespace zm
