// The computer's whole turn: which moves it plays die after die, the one silent exchange of the
// dice, forfeited dice, bearing off against an ordinary move and with a larger die, the new
// column weights of round 16, and what the player sees and hears of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ai/ai.h"
#include "rules/game_state.h"
#include "support/board.h"
#include "support/turn_fixture.h"

namespace zm {
namespace {

using test::BoardText;
using test::kTrill;

class ComputerTurnTest : public test::TurnTest {};

struct TurnCase {
  const char* name;
  const char* row1;
  const char* row2;
  uint8_t turn;
  std::pair<uint8_t, uint8_t> roll;
  std::vector<std::string> moves;
  const char* after1;  // the board afterwards
  const char* after2;
  std::vector<uint32_t> tones = {};
  bool exchanged = false;  // Dice[1] and Dice[2] end exchanged
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class ComputerTurnCases : public ComputerTurnTest,
                          public ::testing::WithParamInterface<TurnCase> {};

const TurnCase kCases[] = {
    {"Turn1TwoDiceMoveOneCheckerOffTheHead",
     "15h . . . . . . . . . . .",
     "15c . . . . . . . . . . .",
     1,
     {2, 5},
     {"2,1>2,3", "2,3>2,8"},
     "15h . . . . . . . . . . .",
     "14c . . . . . . c . . . ."},
    {"Turn1SixSixEndsAfterTwoCheckersLeftTheHead",
     "15h . . . . . . . . . . .",
     "15c . . . . . . . . . . .",
     1,
     {6, 6},
     {"2,1>2,7", "2,1>2,7"},
     "15h . . . . . . . . . . .",
     "13c . . . . . 2c . . . . .",
     kTrill},
    {"SixSixLaterOnlyOneCheckerLeavesTheHead",
     "15h . . . . . . . . . . .",
     "15c . . . . . . . . . . .",
     2,
     {6, 6},
     {"2,1>2,7"},
     "15h . . . . . . . . . . .",
     "14c . . . . . c . . . . .",
     kTrill},
    {"FirstDieBlockedSecondPlayedFirst",
     "14h . c . . . h . . . . .",
     ". . . . . . . . . . . .",
     5,
     {4, 2},
     {"1,3>1,5", "1,5>1,9"},
     "14h . . . . . h . c . . .",
     ". . . . . . . . . . . .",
     {},
     true},
    {"AfterTheExchangeTheFormerFirstDieIsForfeited",
     "13h . c . . . h . h . . .",
     ". . . . . . . . . . . .",
     5,
     {4, 2},
     {"1,3>1,5"},
     "13h . . . c . h . h . . .",
     ". . . . . . . . . . . .",
     {},
     true},
    {"NoMoveForEitherDie",
     "13h . . . c . . h h . . .",
     ". . . . . . . . . . . .",
     5,
     {3, 4},
     {},
     "13h . . . c . . h h . . .",
     ". . . . . . . . . . . .",
     {},
     true},
    {"SecondDieForfeitedAfterTheFirstMove",
     "13h . c . . . . . h . h .",
     ". . . . . . . . . . . .",
     5,
     {2, 4},
     {"1,3>1,5"},
     "13h . . . c . . . h . h .",
     ". . . . . . . . . . . ."},
    // The ordinary move closes a run of six points behind the human (+20) and outscores the
    // bear-off of a lone checker (15 - 5).
    {"OrdinaryMoveOutscoresTheBearOff",
     "5h . . . . . c 2c c . c c",
     ". . . . . . . . . 10h . .",
     5,
     {2, 1},
     {"1,8>1,10", "1,12>off"},
     "5h . . . . . c c c c c .",
     ". . . . . . . . . 10h . ."},
    {"BearOffOutscoresTheOrdinaryMove",
     "5h . . . . . c 2c c . 2c c",
     ". . . . . . . . . 10h . .",
     5,
     {2, 1},
     {"1,11>off", "1,12>off"},
     "5h . . . . . c 2c c . c .",
     ". . . . . . . . . 10h . ."},
    // Neither checker can move 3; the larger die takes the lowest column from 10 up.
    {"LargerDieBearsOffThenFindsNothing",
     "14h . . . . . . . c . c h",
     ". . . . . . . . . . . .",
     5,
     {3, 3},
     {"1,11>off"},
     "14h . . . . . . . c . . h",
     ". . . . . . . . . . . .",
     {800, 1200, 800, 1200, 400},
     false},
    {"LargerDieFindsOnlyTheHumansPoint",
     "14h . . . . . . . . . c h",
     ". . . . . . . . . . . .",
     5,
     {1, 1},
     {},
     "14h . . . . . . . . . c h",
     ". . . . . . . . . . . .",
     kTrill},
};

INSTANTIATE_TEST_SUITE_P(Turns, ComputerTurnCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ComputerTurnCases, PlaysTheDiceInOrderAndShowsTheBoard) {
  const TurnCase& c = GetParam();
  Position(c.row1, c.row2, c.turn);
  game.rolls = {c.roll};

  ComputerTurn(table);

  EXPECT_EQ(game.moves, c.moves);
  EXPECT_EQ(BoardText(Game), std::string(c.after1) + "\n" + c.after2 + "\n");
  EXPECT_TRUE(BoardLooksFresh());
  EXPECT_EQ(Sounds(), c.tones);
  // The dice on the screen keep the order of the roll, exchanged or not.
  EXPECT_EQ(DiceBoxes(Shot(), kComputer), DiceShowing(kComputer, c.roll.first, c.roll.second));
  const auto [first, second] = c.exchanged ? std::pair{c.roll.second, c.roll.first} : c.roll;
  EXPECT_EQ(Game.Dice[1], first);
  EXPECT_EQ(Game.Dice[2], second);
  EXPECT_TRUE(game.rolls.empty());
}

TEST_F(ComputerTurnTest, Round16WeightsApplyFromItsFirstMove) {
  // Dice 4 and 1: from the head to column 5 weighs more in round 15, from column 3 to column 7
  // in round 16.
  const PerColumn<uint8_t> old_weights = {0, 11, 10, 9, 8, 7, 6, 5, 5, 5, 5, 5, 5};
  const PerColumn<uint8_t> new_weights = {0, 5, 5, 5, 5, 5, 5, 7, 8, 9, 10, 11, 12};
  for (const auto& [turn, first_move, weights] :
       {std::tuple{uint8_t{15}, "2,1>2,5", old_weights}, {uint8_t{16}, "2,3>2,7", new_weights}}) {
    SCOPED_TRACE(int{turn});
    Position("15h . . . . . . . . . . .", "9c . 2c . . . . . . . . .", turn);
    game.rolls = {{4, 1}};
    game.moves.clear();
    ComputerTurn(table);
    ASSERT_FALSE(game.moves.empty());
    EXPECT_EQ(game.moves[0], first_move);
    EXPECT_EQ(Game.ColumnWeight, weights);
  }
}

TEST_F(ComputerTurnTest, TurnNumberBoxShowsTheRoundWithoutPadding) {
  Position("15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 7);
  for (const auto& [turn, digits] : {std::pair{7, 1}, {16, 2}, {255, 3}, {0, 1}}) {
    SCOPED_TRACE(turn);
    Game.TurnNumber = static_cast<uint8_t>(turn);
    Game.HeadMoveAllowed = true;
    game.rolls = {{1, 2}};
    ComputerTurn(table);

    for (const auto& [x, y] : {std::pair{520, 162}, {610, 162}, {520, 187}, {610, 187}}) {
      EXPECT_EQ(Px(x, y), 4) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{519, 170}, {611, 170}, {560, 161}, {560, 188}}) {
      EXPECT_NE(Px(x, y), 4) << x << "," << y;
    }
    // The number in light green, 16 pixels a character from (550, 167); everything else of
    // the box red, so nothing of the previous number is left.
    int min_x = 999, max_x = -1, min_y = 999;
    for (int y = 162; y <= 187; ++y) {
      for (int x = 520; x <= 610; ++x) {
        const int p = Px(x, y);
        ASSERT_TRUE(p == 4 || p == 10) << x << "," << y << " is " << p;
        if (p != 10) continue;
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
      }
    }
    EXPECT_GE(min_x, 550);
    EXPECT_LT(min_x, 566);
    EXPECT_GE(min_y, 167);
    EXPECT_GE(max_x, 550 + 16 * (digits - 1));
    EXPECT_LT(max_x, 550 + 16 * digits);
  }
}

TEST_F(ComputerTurnTest, MovesAlongTheTopRowLeaveTracesInTheTopStrip) {
  Position("15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 1);
  game.rolls = {{2, 5}};
  ComputerTurn(table);
  // Move 1 from the head (x 450) and move 2 from column 3 (x 380), each to the centre line,
  // one pixel row apart, in the colour of the move's number.
  for (int x = 258; x <= 450; ++x) EXPECT_EQ(Px(x, 6), 1) << x;
  for (int x = 258; x <= 380; ++x) EXPECT_EQ(Px(x, 7), 2) << x;
  EXPECT_EQ(Px(400, 7), 3);
  EXPECT_EQ(Px(257, 6), 3);
  for (int x = 0; x <= 500; ++x) EXPECT_EQ(Px(x, 341), 3) << x;  // the bottom strip is clear
}

}  // namespace
}  // namespace zm
