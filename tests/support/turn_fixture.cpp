/*
 * Drives whole turns from a script and records what they did. Position sets up the record and the
 * picture, Keys and the recorder's rolls supply the input, and TurnRecorder collects moves and
 * turn ends through the observer calls. The remaining helpers judge screen shots, either against
 * fixed strip coordinates or against a fresh drawing. Those that draw for comparison work on the
 * live screen and then put back its pixels and the game record, so a test can call them in
 * mid-game.
 */
#include "support/turn_fixture.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "draw/draw.h"
#include "platform/graph.h"
#include "rules/game_state.h"
#include "support/board.h"

namespace zm::test {

namespace {

std::string Point(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

void DrawPosition(Table& table) {
  GameState& Game = table.state;
  DrawBoard(table.screen);
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const uint8_t count = Game.PointCount[r][c];
      if (count > 0) {
        // As a new game draws its heads: no move trace.
        const GameState saved = Game;
        Game.CurrentPlayer = Game.PointOwner[r][c];
        Game.BestFromRow = 1;
        Game.BestToRow = 2;
        DrawStack(Game, table.screen, r, c, count);
        // Restores the whole record, so drawing a stack leaves its mark on the screen but not in
        // the game state.
        Game = saved;
      }
    }
  }
}

}  // namespace

// The dice come by reference, and the script overwrites them. With no rolls left the test is
// marked as failed, but the dice keep the values they came with and the turn can go on.
void TurnRecorder::OnRawRoll(const GameState& g, uint8_t& die1, uint8_t& die2) {
  GameWatcher::OnRawRoll(g, die1, die2);
  if (rolls.empty()) {
    ADD_FAILURE() << "a roll that the test did not script";
    return;
  }
  die1 = rolls.front().first;
  die2 = rolls.front().second;
  rolls.pop_front();
}

// Gives text such as "1,3>1,5", or "2,9>off" when bearing off, where the target fields are not
// read.
void TurnRecorder::OnMove(const GameState& g) {
  GameWatcher::OnMove(g);
  moves.push_back(Point(g.FromRow, g.FromCol) + ">" +
                  (g.BearingOff ? std::string("off") : Point(g.ToRow, g.ToCol)));
}

void TurnRecorder::OnTurnEnd(const GameState& g, TurnEnd reason) {
  GameWatcher::OnTurnEnd(g, reason);
  ends.push_back(reason);
}

void TurnTest::SetUp() {
  BoardTest::SetUp();
  table.observer = &game;
}

void TurnTest::TearDown() {
  // Detaches the recorder, a member of this fixture, so that the table does not keep pointing to
  // it during the rest of the teardown.
  table.observer = &GameObserver::Silent();
  BoardTest::TearDown();
}

void TurnTest::Position(const char* row1, const char* row2, uint8_t turn) {
  SetBoard(Game, row1, row2);
  // Rows apart, as a new game leaves them: the stacks drawn next get no move trace.
  Game.BestFromRow = 1;
  Game.BestToRow = 2;
  Game.TurnNumber = turn;
  // Home is columns 7 to 12 of the other player's row: row 2 for player 1, row 1 for player 2. One
  // checker there sets HomeReached; CanBearOff also needs none elsewhere. A player with no
  // checkers gets false for both.
  for (uint8_t p = 1; p <= 2; ++p) {
    const uint8_t home_row = 3 - p;
    bool outside = false;
    bool home = false;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        if (Game.PointOwner[r][c] != p) continue;
        (r == home_row && c >= 7 ? home : outside) = true;
      }
    }
    Game.HomeReached[p] = home;
    Game.CanBearOff[p] = home && !outside;
  }
  DrawPosition(table);
}

void TurnTest::Keys(std::vector<KeyCode> keys) {
  // Shared, so that copies of the key source take keys from one script, which outlives this call.
  auto script = std::make_shared<std::deque<KeyCode>>(keys.begin(), keys.end());
  // A key test (the title's) keeps the key it was given for the next read.
  backend.key_source = [this, script](bool) -> std::optional<KeyCode> {
    if (script->empty()) return std::nullopt;
    // Taken before the key is handed over: seen[i] is the picture that key i answers, and heard[i]
    // is how many tones had sounded by then.
    seen.push_back(Shot());
    heard.push_back(backend.Tones().size());
    const KeyCode key = script->front();
    script->pop_front();
    return key;
  };
}

std::vector<uint32_t> TurnTest::Sounds() const {
  std::vector<uint32_t> hz;
  for (const Tone& t : backend.Tones()) hz.push_back(t.hz);
  return hz;
}

::testing::AssertionResult TurnTest::OnlyBarAt(const Pixels& shot, int row, int col) const {
  // The point's place from the left of the screen, since row 2 runs the other way. Row 1 column 3
  // and row 2 column 10 both give 3, with the bar at x 118 to 152.
  const int d = row == 1 ? col : 13 - col;
  for (int r = 1; r <= kRows; ++r) {
    for (int y = table.screen.CursorY[r]; y <= table.screen.CursorY[r] + 5; ++y) {
      for (int x = 0; x <= 500; ++x) {
        const bool in_bar = r == row && x >= d * 35 + 13 && x <= d * 35 + 47;
        const int want = in_bar ? 1 : 3;
        const int got = shot[y * kScreenWidth + x];
        if (got != want) {
          return ::testing::AssertionFailure()
                 << "strip pixel (" << x << ", " << y << ") is " << got << ", expected " << want;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

BoardTest::Pixels TurnTest::DiceBoxes(const Pixels& shot, int player) {
  // Both boxes of one player are cut out as 26 rows of 91 pixels, so cuts from different shots can
  // be compared directly.
  const int top = player == kHuman ? 250 : 80;
  Pixels boxes;
  for (int y = top; y <= top + 25; ++y) {
    for (int x = 520; x <= 610; ++x) boxes.push_back(shot[y * kScreenWidth + x]);
  }
  return boxes;
}

BoardTest::Pixels TurnTest::DiceShowing(int player, uint8_t die1, uint8_t die2) {
  const GameState saved = Game;
  const Pixels screen = Shot();
  Game.CurrentPlayer = static_cast<uint8_t>(player);
  Game.RolledDie1 = die1;
  Game.RolledDie2 = die2;
  ShowDice(Game);
  // Must be cut out before the next line puts the old picture back.
  Pixels boxes = DiceBoxes(Shot(), player);
  std::copy(screen.begin(), screen.end(), TheScreen().pixels.begin());
  Game = saved;
  return boxes;
}

::testing::AssertionResult TurnTest::BoardLooksFresh() {
  const GameState saved = Game;
  const Pixels now = Shot();
  DrawPosition(table);
  const Pixels fresh = Shot();
  std::copy(now.begin(), now.end(), TheScreen().pixels.begin());
  Game = saved;
  // Rows 11 to 339 lie between the two strips, so bars and move traces there do not count as
  // differences.
  for (int y = 11; y <= 339; ++y) {
    for (int x = 0; x <= 500; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * kScreenWidth + x);
      if (now[i] != fresh[i]) {
        return ::testing::AssertionFailure()
               << "board pixel (" << x << ", " << y << ") is " << int{now[i]}
               << ", a fresh drawing has " << int{fresh[i]};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zm::test
