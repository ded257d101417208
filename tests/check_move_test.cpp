// The judge of legal moves: each reason to refuse a move, the destination it works out, the
// human's score, and the best move of a scan.
#include <gtest/gtest.h>

#include <random>

#include "rules/game_state.h"
#include "rules/point_bits.h"
#include "rules/rules.h"
#include "support/board.h"

namespace zm {
namespace {

using test::BoardText;
using test::ScanComputerMoves;
using test::Score;
using test::SetBoard;
using test::SetMove;

constexpr int kIllegal = -200;

struct CheckCase {
  const char* name;
  const char* row1;
  const char* row2;
  uint8_t player, row, col, die;
  bool can_bear_off = false;
  bool opponent_home = false;  // HomeReached of the other side
  bool head_open = true;
  // What the check leaves: the score (kIllegal when refused), the destination, the bear-off.
  int score = kIllegal;
  uint8_t to_row = 0, to_col = 0;
  bool bearing_off = false;
};

// Every case is judged on a board where nothing but the named rule decides the move.
const CheckCase kCases[] = {
    // The destination, and the human's score: weight of an empty destination, 0 onto an own
    // point, less the source's weight when it loses its only checker.
    {"HumanOntoEmptyPoint", "15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 1, 1, 1, 3,
     false, false, true, 8, 1, 4},
    {"HumanOntoOwnPoint", "13h . . 2h . . . . . . . .", "15c . . . . . . . . . . .", 1, 1, 1, 3,
     false, false, true, 0, 1, 4},
    {"HumanSingleCheckerPaysItsColumn", "14h . h . . . . . . . . .", "15c . . . . . . . . . . .", 1,
     1, 3, 2, false, false, true, 7 - 9, 1, 5},
    {"HumanCrossesToTheOtherRow", "14h . . . . . . . . 1h . .", "15c . . . . . . . . . . .", 1, 1,
     10, 5, false, false, true, 9 - 5, 2, 3},
    {"ComputerCrossesToTheOtherRow", "15h . . . . . . . . . . .", "13c . . . . . . . . 2c . .", 2,
     2, 10, 5, false, false, true, 9 + 6, 1, 3},

    // The source must be the mover's.
    {"EmptySource", "15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 1, 1, 2, 3},
    {"OpponentsSource", "15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 1, 2, 1, 3},

    // Exact bear-off: only from the other row, column + die = 13, with CanBearOff.
    {"ExactBearOff", ". . . . . . . . . . . .", ". . . . . . 2h . . . . 13h", 1, 2, 7, 6, true,
     false, true, 15, 2, 13, true},
    {"ExactBearOffOfTheLastCheckerOnItsPoint", ". . . . . . . . . . . .",
     ". . . . . . h . . . . 14h", 1, 2, 7, 6, true, false, true, 15 - 5, 2, 13, true},
    {"ComputerExactBearOffGetsNoTerms", ". . . . . . . . 2c . . 13c", "15h . . . . . . . . . . .",
     2, 1, 9, 4, true, false, true, 15, 1, 13, true},
    {"ExactBearOffWithoutCanBearOff", ". . . . . . . . . . . .", ". . . . . . 2h . . . . 13h", 1, 2,
     7, 6, false, false, true, kIllegal, 2, 13},
    {"PastTheEndOfTheLastRow", ". . . . . . . . . . . .", ". . . . . . . . 2h . . 13h", 1, 2, 9, 6,
     true, false, true, kIllegal, 2, 15},
    // Column + die = 13 on the mover's own row is an ordinary crossing, not a bear-off.
    {"ThirteenOnTheOwnRowCrosses", "13h . . . . . 2h . . . . .", ". . . . . . . . . . . 15c", 1, 1,
     7, 6, true, false, true, 11, 2, 1},

    // The destination must not be the opponent's.
    {"OntoTheOpponentsHead", "14h . . . . . . . . . . h", "15c . . . . . . . . . . .", 1, 1, 12, 1,
     false, false, true, kIllegal, 2, 1},
    {"OntoAnOpponentsPoint", "15h . . c . . . . . . . .", "14c . . . . . . . . . . .", 1, 1, 1, 3,
     false, false, true, kIllegal, 1, 4},

    // One checker per turn from the head.
    {"HeadClosed", "15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 1, 1, 1, 3, false,
     false, false, kIllegal, 1, 4},
    {"HeadClosedOnlyForTheOwnHead", "14h . . . . . . . . . . .", "h . . . . . . . . . . 15c", 1, 2,
     1, 3, false, false, false, 8 - 11, 2, 4},

    // No six adjoining points on the own row while the opponent has not reached home.
    {"BlockFiveBelowRefused", "10h h h h h h . . . . . .", "15c . . . . . . . . . . .", 1, 1, 1, 6,
     false, false, true, kIllegal, 1, 7},
    {"BlockFourBelowPasses", "11h . h h h h . . . . . .", "15c . . . . . . . . . . .", 1, 1, 1, 6,
     false, false, true, 5, 1, 7},
    {"BlockFiveAboveRefused", "10h . . . . . . h h h h h", "15c . . . . . . . . . . .", 1, 1, 1, 6,
     false, false, true, kIllegal, 1, 7},
    {"BlockCountJoinsBothSides", "9h . . h h h . h h h . .", "15c . . . . . . . . . . .", 1, 1, 1,
     6, false, false, true, kIllegal, 1, 7},
    {"BlockStopsAtTheSourceItEmpties", "10h h h h h h . . . . . .", "15c . . . . . . . . . . .", 1,
     1, 3, 4, false, false, true, 5 - 9, 1, 7},
    {"BlockCountsASourceThatKeepsAChecker", "9h h 2h h h h . . . . . .",
     "15c . . . . . . . . . . .", 1, 1, 3, 4, false, false, true, kIllegal, 1, 7},
    {"BlockIgnoredOnceTheOpponentIsHome", "10h h h h h h . . . . . .", "15c . . . . . . . . . . .",
     1, 1, 1, 6, false, true, true, 5, 1, 7},
    {"BlockIgnoredOnTheOpponentsRow", "9h . . . . . . . . . . .", "10c 2h h h h h . . . . . .", 1,
     2, 2, 5, false, false, true, 5, 2, 7},
    {"BlockIgnoredWhenCrossingRows", "7h . . . . . . h . . . .", "10c . h h h h h . . . . .", 1, 1,
     8, 6, false, false, true, 10 - 5, 2, 2},
    {"ComputerBlockOnItsOwnRow", "15h . . . . . . . . . . .", "10c c c c c c . . . . . .", 2, 2, 1,
     6, false, false, true, kIllegal, 2, 7},
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckMoveRules : public testing::TestWithParam<CheckCase> {
 protected:
  GameState Game;
};

TEST_P(CheckMoveRules, JudgesTheMove) {
  const CheckCase& c = GetParam();
  SetBoard(Game, c.row1, c.row2);
  const uint8_t p = c.player;
  Game.CanBearOff[p] = c.can_bear_off;
  Game.HomeReached[3 - p] = c.opponent_home;
  Game.HeadMoveAllowed = c.head_open;
  Game.ToRow = 9;  // what the check leaves here is part of the verdict
  Game.ToCol = 99;
  const std::string before = BoardText(Game);

  EXPECT_EQ(Score(Game, p, c.row, c.col, c.die), c.score);
  const bool legal = c.score != kIllegal;
  EXPECT_EQ(Game.MoveIsLegal, legal);
  EXPECT_EQ(Game.LegalMoveCount, legal ? 1 : 0);
  EXPECT_EQ(Game.BearingOff, c.bearing_off);
  if (c.to_row == 0) {  // refused at the source: the destination is not worked out
    EXPECT_EQ(Game.ToRow, 9);
    EXPECT_EQ(Game.ToCol, 99);
  } else {
    EXPECT_EQ(Game.ToRow, c.to_row);
    EXPECT_EQ(Game.ToCol, c.to_col);
  }
  if (legal) {
    EXPECT_EQ(Game.BestFromRow, c.row);
    EXPECT_EQ(Game.BestFromCol, c.col);
    EXPECT_EQ(Game.BestToRow, c.to_row);
    EXPECT_EQ(Game.BestToCol, c.to_col);
  }
  EXPECT_EQ(BoardText(Game), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckMoveRules, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckMove, RefusalLeavesTheBestMoveAndCount) {
  GameState Game;
  SetBoard(Game, "15h . . . . . . . . . . .", "15c . . . . . . . . . . .");
  SetMove(Game, 2, 1, 1, 3);  // the human's head, for the computer
  Game.LegalMoveCount = 7;
  Game.BestScore = 12;
  Game.BestFromRow = 2;
  Game.BestFromCol = 5;
  Game.BestToRow = 2;
  Game.BestToCol = 8;
  Game.BearingOff = true;  // the check never clears it
  test::CheckAsTheGameDoes(Game);
  EXPECT_FALSE(Game.MoveIsLegal);
  EXPECT_TRUE(Game.BearingOff);
  EXPECT_EQ(Game.LegalMoveCount, 7);
  EXPECT_EQ(Game.BestScore, 12);
  EXPECT_EQ(Game.BestFromCol, 5);
  EXPECT_EQ(Game.BestToCol, 8);
}

TEST(CheckMove, EqualScoresKeepTheFirstMoveAndAHigherOneReplacesIt) {
  GameState Game;
  // (2, 7) -> (2, 8) and (2, 9) -> (2, 10) both score 5 + 6.
  SetBoard(Game, "15h . . . . . . . . . . .", ". . . . . . 2c . 2c . . 11c");
  ScanComputerMoves(Game, 1);
  EXPECT_EQ(Game.LegalMoveCount, 2);
  EXPECT_EQ(Game.BestScore, 11);
  EXPECT_EQ(Game.BestFromCol, 7);
  EXPECT_EQ(Game.BestToCol, 8);

  Game.ColumnWeight[10] = 6;  // the later move now scores one more
  ScanComputerMoves(Game, 1);
  EXPECT_EQ(Game.BestScore, 12);
  EXPECT_EQ(Game.BestFromCol, 9);
  EXPECT_EQ(Game.BestToCol, 10);
}

// The checks read the board as bits, a row of bytes at a time: every point, the ends of both
// rows above all, must land on its own bit, and the bytes outside the points on none.
TEST(BoardBits, AgreeWithReadingThePointsOneByOne) {
  std::mt19937 rng(7);
  const uint8_t kOwners[] = {0, 1, 2, 3, 255};
  for (int round = 0; round < 2000; ++round) {
    GameState g;
    // Every byte, the unused row 0 and column 0 included; mostly boards that hold.
    const bool broken = round % 4 == 0;
    for (auto& row : g.PointOwner) {
      for (uint8_t& owner : row)
        owner = broken ? kOwners[rng() % 5] : static_cast<uint8_t>(rng() % 3);
    }
    for (int r = 0; r <= kRows; ++r) {
      for (int c = 0; c <= kColumns; ++c) {
        const bool point = r > 0 && c > 0;
        if (broken || !point) {
          g.PointCount[r][c] = static_cast<uint8_t>(rng() % 256);
        } else {
          g.PointCount[r][c] = static_cast<uint8_t>(g.PointOwner[r][c] == 0 ? 0 : 1 + rng() % 15);
        }
      }
    }
    uint32_t equal[4] = {};
    uint32_t zero = 0;
    int checkers[3] = {};
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const uint8_t owner = g.PointOwner[r][c];
        if (owner < 4) equal[owner] |= uint32_t{1} << ((r - 1) * 12 + c - 1);
        if (g.PointCount[r][c] == 0) zero |= uint32_t{1} << ((r - 1) * 12 + c - 1);
        if (owner == 1 || owner == 2) checkers[owner] += g.PointCount[r][c];
      }
    }
    g.Remaining = {0, static_cast<uint8_t>(checkers[1]), static_cast<uint8_t>(checkers[2])};
    SCOPED_TRACE(testing::Message() << "round " << round);
    for (uint8_t v = 0; v < 4; ++v) ASSERT_EQ(PointsEqual(g.PointOwner, v), equal[v]);
    ASSERT_EQ(PointsEqual(g.PointCount, 0), zero);
    const BoardOwners owners(g.PointOwner);
    ASSERT_EQ(owners.empty, equal[0]);
    ASSERT_EQ(owners.human, equal[1]);
    ASSERT_EQ(owners.computer, equal[2]);
    const BoardTally tally(g);
    ASSERT_EQ(tally.owned, equal[0] | equal[1] | equal[2]);
    ASSERT_EQ(tally.empty, equal[0]);
    ASSERT_EQ(tally.zero, zero);
    ASSERT_EQ(tally.checkers[1], checkers[1]);
    ASSERT_EQ(tally.checkers[2], checkers[2]);
    const bool holds =
        tally.owned == kAllPoints && equal[0] == zero && checkers[1] < 256 && checkers[2] < 256;
    ASSERT_EQ(CheckBoardInvariants(g).empty(), holds) << CheckBoardInvariants(g);
  }
}

}  // namespace
}  // namespace zm
