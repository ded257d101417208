// The human's whole turn driven by keys: the automatic exchange of the dice, Tab, the cursor
// placement of each move, Space on a point that cannot move, bearing off with a larger die,
// F9, Esc, the help window and the keys that do nothing; and taps on the points, which play as
// the cursor keys that reach the point and Space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai.h"
#include "human/human.h"
#include "platform/backend.h"
#include "rules/game_state.h"
#include "shell/shell.h"
#include "support/board.h"
#include "support/turn_fixture.h"

namespace zm {
namespace {

using test::BoardText;
using test::Ext;
using test::kRising;
using test::kTrill;

constexpr KeyCode kEsc = 27, kTab = 9, kSpace = 32;

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class HumanTurnTest : public test::TurnTest {};

TEST_F(HumanTurnTest, BlockedFirstDieExchangesTheDiceAndStartsOnRow2) {
  // 4 from the head lands on the computer's point; 2 is free. After the move with 2, the
  // checker on column 3 cannot move 4 either and the head is closed.
  Position("15h . . . c . c . . . . .", "13c . . . . . . . . . . .");
  game.rolls = {{4, 2}};
  Keys({kSpace, Ext(scan::kDown), kSpace});

  HumanTurn(table);

  ASSERT_EQ(seen.size(), 3u);
  // The jingle, the dice shown exchanged, and the bar on row 2 where the scan stopped: column
  // 12, since row 2 holds no human checker.
  EXPECT_EQ(heard[0], 3u);
  EXPECT_EQ(DiceBoxes(seen[0], kHuman), DiceShowing(kHuman, 2, 4));
  EXPECT_TRUE(OnlyBarAt(seen[0], 2, 12));
  // Space there: nothing of the human's to move, a jingle, and the bar stays.
  EXPECT_EQ(heard[1], 6u);
  EXPECT_TRUE(OnlyBarAt(seen[1], 2, 12));
  EXPECT_TRUE(OnlyBarAt(seen[2], 1, 1));

  EXPECT_EQ(game.moves, std::vector<std::string>{"1,1>1,3"});
  EXPECT_EQ(Sounds(), Join({kRising, kRising, kTrill}));
  EXPECT_EQ(BoardText(Game), "14h . h . c . c . . . . .\n13c . . . . . . . . . . .\n");
  EXPECT_TRUE(BoardLooksFresh());
  EXPECT_TRUE(StripsClear(Shot()));  // cleared by the move, not placed again
}

TEST_F(HumanTurnTest, TabExchangesOnlyAtTheFirstMoveAndTheNextMoveStartsOnTheDestination) {
  Position("15h . . . . . . . . . . .", "15c . . . . . . . . . . .");
  game.rolls = {{3, 5}};
  Keys({kTab, kTab, kTab, kSpace, kTab, kSpace});

  HumanTurn(table);

  ASSERT_EQ(seen.size(), 6u);
  const uint8_t shown[4][2] = {{3, 5}, {5, 3}, {3, 5}, {5, 3}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(DiceBoxes(seen[i], kHuman), DiceShowing(kHuman, shown[i][0], shown[i][1])) << i;
    EXPECT_EQ(heard[i], 3u * i) << i;
    EXPECT_TRUE(OnlyBarAt(seen[i], 1, 1)) << i;
  }
  // The second move starts on column 6, where the first one landed with the exchanged 5; Tab
  // then changes nothing at all.
  EXPECT_TRUE(OnlyBarAt(seen[4], 1, 6));
  EXPECT_TRUE(SamePicture(seen[4], seen[5]));
  EXPECT_EQ(heard[5], 9u);

  EXPECT_EQ(game.moves, (std::vector<std::string>{"1,1>1,6", "1,6>1,9"}));
  EXPECT_EQ(Sounds(), Join({kRising, kRising, kRising}));
  EXPECT_EQ(Game.Dice[1], 5);
  EXPECT_EQ(Game.Dice[2], 3);
  EXPECT_TRUE(BoardLooksFresh());
}

TEST_F(HumanTurnTest, Round1DoubleLetsASecondCheckerOffTheHeadAndNoThird) {
  Position("15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 1);
  game.rolls = {{3, 3}};
  // Tab swaps two equal dice: only the jingle. Home fetches the head for the second move;
  // the third checker is refused, Right goes on to column 4.
  Keys({kTab, kSpace, Ext(scan::kHome), kSpace, kSpace, Ext(scan::kHome), kSpace, Ext(scan::kRight),
        kSpace});

  HumanTurn(table);

  ASSERT_EQ(seen.size(), 9u);
  EXPECT_EQ(DiceBoxes(seen[1], kHuman), DiceShowing(kHuman, 3, 3));
  EXPECT_TRUE(OnlyBarAt(seen[2], 1, 4));  // each later move starts on the last destination
  EXPECT_TRUE(OnlyBarAt(seen[5], 1, 7));
  EXPECT_EQ(game.moves, (std::vector<std::string>{"1,1>1,4", "1,1>1,4", "1,4>1,7", "1,4>1,7"}));
  EXPECT_EQ(Sounds(), Join({kTrill, kRising, kRising}));
  EXPECT_EQ(heard[7] - heard[6], 3u);  // the refused head
  EXPECT_EQ(BoardText(Game), "13h . . . . . 2h . . . . .\n15c . . . . . . . . . . .\n");
  EXPECT_TRUE(BoardLooksFresh());
}

TEST_F(HumanTurnTest, LargerDiesBearOffWithoutExchangeAndEachMoveStartsWithHome) {
  Position("15c . . . . . . . . . . .", ". . . . . . . . h 2h . .");
  game.rolls = {{6, 5}};
  Keys({kSpace, kSpace});

  HumanTurn(table);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(heard[0], 0u);  // no move for 6 and no sound: bearing off is judged on Space
  EXPECT_EQ(DiceBoxes(seen[0], kHuman), DiceShowing(kHuman, 6, 5));
  EXPECT_TRUE(OnlyBarAt(seen[0], 2, 9));
  EXPECT_TRUE(OnlyBarAt(seen[1], 2, 10));

  EXPECT_EQ(game.moves, (std::vector<std::string>{"2,9>off", "2,10>off"}));
  const std::vector<Tone> tones = backend.Tones();
  ASSERT_EQ(tones.size(), 2u);
  for (const Tone& t : tones) {
    EXPECT_EQ(t.hz, 900u);
    EXPECT_EQ(t.length_ms, 50u);
  }
  EXPECT_EQ(BoardText(Game), "15c . . . . . . . . . . .\n. . . . . . . . . h . .\n");
  EXPECT_EQ(Game.Remaining[kHuman], 1);
  EXPECT_TRUE(BoardLooksFresh());
}

TEST_F(HumanTurnTest, F9EndsTheTurnAndTheBarStaysThroughTheComputersTurn) {
  Position("15h . . . . . . . . . . .", "15c . . . . . . . . . . .");
  game.rolls = {{3, 5}, {1, 2}};
  Keys({Ext(scan::kF9)});
  HumanTurn(table);

  EXPECT_TRUE(game.moves.empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(BoardText(Game), "15h . . . . . . . . . . .\n15c . . . . . . . . . . .\n");
  EXPECT_TRUE(OnlyBarAt(1, 1));

  ++Game.TurnNumber;
  ComputerTurn(table);
  ASSERT_EQ(game.moves.size(), 2u);
  for (int y = 340; y <= 345; ++y) {
    for (int x = 0; x <= 500; ++x) {
      EXPECT_EQ(Px(x, y), x >= 48 && x <= 82 ? 1 : 3) << x << "," << y;
    }
  }
}

TEST_F(HumanTurnTest, ArrowKeysFollowTheScreenAndAJingleAnswersAMissingTarget) {
  Position("12h . . h . . . . . . . .", "13c . h . . . . h . . . .");
  game.rolls = {{1, 2}};
  struct Step {
    KeyCode key;
    int row, col;  // the bar afterwards
    bool jingle;
  };
  const Step steps[] = {
      {Ext(scan::kLeft), 1, 1, true},  {Ext(scan::kRight), 1, 4, false},
      {Ext(scan::kRight), 1, 4, true}, {Ext(scan::kUp), 2, 3, false},
      {Ext(scan::kRight), 2, 3, true}, {Ext(scan::kLeft), 2, 8, false},
      {Ext(scan::kHome), 2, 3, false}, {Ext(scan::kEnd), 2, 8, false},
      {Ext(scan::kDown), 1, 1, false}, {Ext(scan::kUp), 2, 3, false},
  };
  std::vector<KeyCode> keys;
  for (const Step& s : steps) keys.push_back(s.key);
  keys.push_back(Ext(scan::kF9));
  Keys(keys);

  HumanTurn(table);

  ASSERT_EQ(seen.size(), std::size(steps) + 1);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(OnlyBarAt(seen[i + 1], steps[i].row, steps[i].col));
    EXPECT_EQ(heard[i + 1] - heard[i], steps[i].jingle ? 3u : 0u);
  }
  EXPECT_TRUE(game.moves.empty());
}

TEST_F(HumanTurnTest, KeysOutsideTheTableDoNothing) {
  Position("15h . . . . . . . . . . .", "15c . . . . . . . . . . .");
  game.rolls = {{3, 5}};
  // The second code 32 of an extended key is no Space.
  Keys({Ext(32), 'a', 13, '9', Ext(scan::kPageUp), Ext(scan::kF2), Ext(scan::kF10),
        Ext(scan::kInsert), Ext(scan::kF9)});

  HumanTurn(table);

  ASSERT_EQ(seen.size(), 9u);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_TRUE(SamePicture(seen[0], seen[i])) << i;
  EXPECT_TRUE(Sounds().empty());
  EXPECT_TRUE(game.moves.empty());
  EXPECT_EQ(Game.Dice[1], 3);
}

// What the player saw, heard and moved in one turn from a position, with a roll and keys.
struct Played {
  std::vector<std::string> moves;
  std::vector<uint32_t> sounds;
  std::vector<uint8_t> screen;
};

class TapTest : public test::TurnTest {
 protected:
  Played Play(const char* row1, const char* row2, std::pair<uint8_t, uint8_t> roll,
              std::vector<KeyCode> keys) {
    const std::size_t moves = game.moves.size();
    const std::size_t tones = backend.Tones().size();
    Position(row1, row2);
    game.rolls = {roll};
    Keys(std::move(keys));
    try {
      HumanTurn(table);
    } catch (const ScriptEnd&) {
      // the script ran out mid-turn: the screen as the player sees it waiting
    }
    Played p;
    p.moves.assign(game.moves.begin() + static_cast<std::ptrdiff_t>(moves), game.moves.end());
    const std::vector<uint32_t> all = Sounds();
    p.sounds.assign(all.begin() + static_cast<std::ptrdiff_t>(tones), all.end());
    p.screen = Shot();
    return p;
  }
};

TEST_F(TapTest, ATapOnAPointIsTheCursorKeysThatReachItThenSpace) {
  constexpr const char* kRow1 = "12h . . h c . . . . . . .";
  constexpr const char* kRow2 = "12c . h . . . . h . . . .";
  const KeyCode up = Ext(scan::kUp), down = Ext(scan::kDown), left = Ext(scan::kLeft),
                right = Ext(scan::kRight), f9 = Ext(scan::kF9);
  const struct {
    const char* what;
    std::pair<uint8_t, uint8_t> roll;
    std::vector<KeyCode> taps, keys;
    std::vector<std::string> moves;
    std::vector<uint32_t> sounds;
  } cases[] = {
      {"a point of the other row, then one of the first row",
       {1, 2},
       {PointerOn(2, 8), PointerOn(1, 4)},
       {up, left, kSpace, down, right, kSpace},
       {"2,8>2,9", "1,4>1,6"},
       {}},
      {"the point under the cursor", {2, 3}, {PointerOn(1, 1), f9}, {kSpace, f9}, {"1,1>1,3"}, {}},
      {"a refused point, then a legal one",
       {1, 3},
       {PointerOn(1, 4), PointerOn(1, 1), f9},
       {right, kSpace, left, kSpace, f9},
       {"1,1>1,2"},
       kRising},
      {"the computer's point, an empty point, the frame and the dice",
       {1, 3},
       {PointerOn(2, 1), PointerOn(1, 7), kPointerKey, kPointerKey, f9},
       {f9},
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Played by_taps = Play(kRow1, kRow2, c.roll, c.taps);
    const Played by_keys = Play(kRow1, kRow2, c.roll, c.keys);
    EXPECT_EQ(by_taps.moves, c.moves);
    EXPECT_EQ(by_taps.sounds, c.sounds);
    EXPECT_EQ(by_taps.moves, by_keys.moves);
    EXPECT_EQ(by_taps.sounds, by_keys.sounds);
    EXPECT_TRUE(SamePicture(by_taps.screen, by_keys.screen));
  }
}

TEST_F(HumanTurnTest, EscInTheHelpWindowOnlyClosesIt) {
  Position("15h . . . . . . . . . . .", "14c . . . . c . . . . . .");
  game.rolls = {{3, 5}};
  Keys({Ext(scan::kF1), kEsc, Ext(scan::kF1), Ext(scan::kF1), kSpace, kSpace});

  HumanTurn(table);  // returns: the turn went on to its moves

  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[1][100 * kScreenWidth + 10], 4);  // the red box
  EXPECT_EQ(seen[3][100 * kScreenWidth + 10], 4);
  EXPECT_TRUE(SamePicture(seen[0], seen[2]));
  EXPECT_TRUE(SamePicture(seen[0], seen[4]));
  EXPECT_FALSE(backend.exit_code.has_value());
  EXPECT_EQ(heard[4], 0u);
  EXPECT_EQ(game.moves, (std::vector<std::string>{"1,1>1,4", "1,4>1,9"}));
}

// Backspace takes back the turn's latest move, one at a time, to the turn's first key wait:
// each time the screen, the board and the head rule are as they were at the key wait before
// that move. A double's fourth move ends the turn, so three are the most to take back.
TEST_F(HumanTurnTest, BackspaceTakesBackEachMoveToTheScreenBeforeIt) {
  constexpr KeyCode kBack = 8, kCtrlZ = 26;
  const KeyCode right = Ext(scan::kRight), f9 = Ext(scan::kF9);
  Position("14h h . . . . . . . . . .", "15c . . . . . . . . . . .");
  const std::string start = BoardText(Game);
  game.rolls = {{2, 2}};
  Keys({kSpace, kBack, kSpace, kBack,                 // 0-3: from the head, twice
        right, kSpace, kSpace, kCtrlZ, kCtrlZ,        // 4-8: two moves, both taken back
        kSpace, kSpace, kSpace, kBack, kBack, kBack,  // 9-14: three moves, all taken back
        kBack, f9});                                  // 15-16: nothing left to take back
  HumanTurn(table);

  ASSERT_EQ(seen.size(), 17u);
  // (a key, the key whose screen it must see again)
  const std::pair<int, int> same[] = {{2, 0},   {4, 2},   {8, 6},  {9, 5},
                                      {13, 11}, {14, 10}, {15, 9}, {16, 15}};
  for (const auto& [after, before] : same) {
    EXPECT_TRUE(SamePicture(seen[before], seen[after])) << "key " << after << " vs " << before;
  }
  EXPECT_FALSE(SamePicture(seen[0], seen[1]));  // the move itself was drawn
  EXPECT_EQ(BoardText(Game), start);
  // The head's one checker a turn was allowed again once its move was taken back.
  EXPECT_EQ(game.moves, (std::vector<std::string>{"1,1>1,3", "1,1>1,3", "1,2>1,4", "1,4>1,6",
                                                  "1,2>1,4", "1,4>1,6", "1,6>1,8"}));
  // Only the take-back with nothing left is refused.
  const std::vector<uint32_t> sounds = Sounds();
  ASSERT_GE(sounds.size(), 3u);
  EXPECT_EQ(std::vector<uint32_t>(sounds.end() - 3, sounds.end()), kRising);
  EXPECT_EQ(heard[15], heard[16] - 3);
  ASSERT_EQ(game.ends.size(), 1u);
  EXPECT_EQ(game.ends[0], TurnEnd::kF9);
}

TEST_F(HumanTurnTest, EscEndsTheProgramWithExitCode0) {
  game.rolls = {{1, 2}, {3, 5}};
  // Two keys end the title animation; the computer moves first, then Esc at the human's turn.
  Keys({kSpace, kSpace, kEsc});

  EXPECT_THROW(RunProgram(table), ProcessExit);

  EXPECT_EQ(backend.exit_code, 0);
  EXPECT_FALSE(backend.display_open);
  EXPECT_EQ(Game.TurnNumber, 1);
  EXPECT_EQ(game.moves, (std::vector<std::string>{"2,1>2,2", "2,2>2,4"}));
  const std::vector<uint32_t> sounds = Sounds();
  ASSERT_GE(sounds.size(), 3u);
  EXPECT_EQ(std::vector<uint32_t>(sounds.end() - 3, sounds.end()), kRising);
  EXPECT_EQ(BoardText(Game), "15h . . . . . . . . . . .\n14c . . c . . . . . . . .\n");
}

}  // namespace
}  // namespace zm
