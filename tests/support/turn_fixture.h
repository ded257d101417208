#pragma once

// Whole turns on the headless screen: a position drawn on the board, scripted rolls and keys,
// the moves the game reports, the screen as the player saw it at every key, and checks of the
// cursor bar, the dice boxes and the board picture.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "rules/observer.h"
#include "support/board_fixture.h"
#include "trace.h"

namespace zm::test {

inline const std::vector<uint32_t> kRising = {500, 750, 1000};
inline const std::vector<uint32_t> kTrill = {800, 1200, 800, 1200};

// The runner's watcher (it checks the board after every move), with rolls handed out in order
// and a record of the moves ("2,1>2,3", "1,11>off") and of how each turn ended.
class TurnRecorder : public sim::GameWatcher {
 public:
  explicit TurnRecorder(const GameState& state) : GameWatcher(state, 1, nullptr, {}, 1 << 30) {}

  std::deque<std::pair<uint8_t, uint8_t>> rolls;
  std::vector<std::string> moves;
  std::vector<TurnEnd> ends;

  void OnRawRoll(const GameState& g, uint8_t& die1, uint8_t& die2) override;
  void OnMove(const GameState& g) override;
  void OnTurnEnd(const GameState& g, TurnEnd reason) override;
};

class TurnTest : public BoardTest {
 protected:
  TurnRecorder game{table.state};
  // The screen as it stood when each scripted key was handed out, and how many tones had
  // sounded by then.
  std::vector<Pixels> seen;
  std::vector<std::size_t> heard;

  void SetUp() override;
  void TearDown() override;

  // The position of SetBoard in round `turn`, drawn on the board. HomeReached and CanBearOff
  // follow from where the checkers stand.
  void Position(const char* row1, const char* row2, uint8_t turn = 5);

  // Keys read in this order; a read past the end throws ScriptEnd.
  void Keys(std::vector<KeyCode> keys);

  // The frequencies of the tones sounded so far, in order.
  std::vector<uint32_t> Sounds() const;

  // The cursor bar of (row, col) alone in the strips of `shot`: the bar in blue, the rest of
  // both strips in the background colour (row 0: no bar at all).
  ::testing::AssertionResult OnlyBarAt(const Pixels& shot, int row, int col) const;
  ::testing::AssertionResult OnlyBarAt(int row, int col) const {
    return OnlyBarAt(Shot(), row, col);
  }
  // Both strips in the background colour.
  ::testing::AssertionResult StripsClear(const Pixels& shot) const { return OnlyBarAt(shot, 0, 0); }

  // The two dice boxes of `player` on the screen, and as they look showing `die1`, `die2`.
  static Pixels DiceBoxes(const Pixels& shot, int player);
  Pixels DiceShowing(int player, uint8_t die1, uint8_t die2);

  // The board between the strips looks exactly like the position in Game drawn afresh.
  ::testing::AssertionResult BoardLooksFresh();
};

// Extended keys as the keyboard sends them.
constexpr KeyCode Ext(uint8_t scan_code) { return KeyCode(kExtendedKey | scan_code); }

}  // namespace zm::test
