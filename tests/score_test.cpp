// The computer's move score: each positional term on a position where it alone changes the
// score, and the first move of the game.
#include <gtest/gtest.h>

#include "rules/game_state.h"
#include "support/board.h"

namespace zm {
namespace {

using test::ScanComputerMoves;
using test::Score;
using test::SetBoard;

TEST(ComputerScore, FirstMoveOfTheGameLeavesTheHeadAndScoresSixteenDownToEleven) {
  for (uint8_t die = 1; die <= 6; ++die) {
    SCOPED_TRACE(testing::Message() << "die " << int{die});
    SetBoard("15h . . . . . . . . . . .", "15c . . . . . . . . . . .");
    Game.TurnNumber = 1;
    ScanComputerMoves(die);
    EXPECT_EQ(Game.LegalMoveCount, 1);
    EXPECT_EQ(Game.BestScore, 17 - die);
    EXPECT_EQ(Game.BestFromRow, 2);
    EXPECT_EQ(Game.BestFromCol, 1);
    EXPECT_EQ(Game.BestToRow, 2);
    EXPECT_EQ(Game.BestToCol, 1 + die);
  }
}

struct ScoreCase {
  const char* name;
  const char* row1;
  const char* row2;
  uint8_t turn;
  uint8_t row, col, die;
  int score;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// Each score is written as its parts: base weight, then the terms in order, then the
// single-checker adjustment. Unless a case is about them, the human's head holds 11 or more
// (no trailing gaps) and the source holds two (no vacated point).
const ScoreCase kCases[] = {
    // Spread: +6 from a stack onto an empty point. Onto an own point nothing at all.
    {"SpreadFromAStack", "15h . . . . . . . . . . .", ". . 2c . . . . . . . . 13c", 5, 2, 3, 2,
     7 + 6},
    {"OwnPointGetsNoWeightSpreadOrBlockade", "15h . . . . . . . . . . .",
     ". . 2c . c . . . . . . 12c", 5, 2, 3, 2, 0},

    // Start quarter: from row 2, columns 1..6, only after round 16.
    {"StartQuarterOffInRound16", "15h . . . . . . . . . . .", ". . 2c . . . . . . . . 13c", 16, 2,
     3, 2, 7 + 6},
    {"StartQuarterFromColumn3", "15h . . . . . . . . . . .", ". . 2c . . . . . . . . 13c", 17, 2, 3,
     2, 7 + 6 + 14},
    {"StartQuarterFromTheHead", "15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 17, 2, 1,
     1, 10 + 6 + 18},
    {"StartQuarterFromColumn6", "15h . . . . . . . . . . .", ". . . . . 2c . . . . . 13c", 17, 2, 6,
     1, 5 + 6 + 8},
    {"StartQuarterNotFromRow1", "15h 2c . . . . . . . . . .", "13c . . . . . . . . . . .", 17, 1, 2,
     2, 8 + 6},

    // Home entry: landing on row 1, columns 7..12.
    {"HomeEntryHoldingNoneOfColumns1To6", "15h . . . . . 2c . . . . .", "13c . . . . . . . . . . .",
     17, 1, 7, 1, 5 + 6 - 20},
    {"HomeEntryHoldingOne", "15h . . . 2c . . . . . . .", "13c . . . . . . . . . . .", 5, 1, 5, 3,
     5 + 6 - 10},
    {"HomeEntryHoldingTwo", "15h . 2c . 2c . . . . . . .", "11c . . . . . . . . . . .", 16, 1, 5, 3,
     5 + 6},
    {"HomeEntryLateFromColumns1To6", "15h . 2c . 2c . . . . . . .", "11c . . . . . . . . . . .", 17,
     1, 5, 3, 5 + 6 + 10},
    {"NoHomeEntryOnColumn6", "15h . 2c . . . . . . . . .", "13c . . . . . . . . . . .", 17, 1, 3, 3,
     6 + 6},

    // Blockade: behind the human's rearmost point, each point of the run that stands sixth or
    // later, from the destination on.
    {"BlockadeSixthPoint", ". . h 2c 2c 2c 2c . 2c . . .", "5c . . . . . . . . . . 14h", 5, 1, 7, 1,
     5 + 6 + 20},
    {"BlockadeSixthAndSeventhPoints", ". . h 2c 2c 2c 2c . 2c 2c . .", "3c . . . . . . . . . . 14h",
     5, 1, 7, 1, 5 + 6 + 40},
    {"NoBlockadeWithoutAHumanBehind", ". . . 2c 2c 2c 2c . 2c 2c . .", "3c . . . . . . . . . . 15h",
     5, 1, 7, 1, 5 + 6},
    {"BlockadeRunsOnFromRow1IntoRow2", ". . h . . . 2c . c c c c", "c c . . . . . . . . . 14h", 5,
     1, 7, 1, 5 + 6 - 20 + 60},

    // Vacated point: the only checker leaves a point between two computer points.
    {"VacatedPointOneGap", "8h c . . . . . . . . . .", ". . c h h h h c h h . h", 5, 2, 8, 3,
     5 - 15 - 5},
    {"VacatedPointTwoGapsCostNothing", "8h c . . . . . . . . . .", ". . c h h h h c h h . .", 5, 2,
     8, 3, 5 - 5},
    {"VacatedPointNoGap", "8h c . . . . . . . . . .", ". . c h h h h c h h c h", 5, 2, 8, 3,
     0 - 30 - 5},
    {"VacatedPointWalksBackFromRow1IntoRow2", "8h h c . h c . . . . . .",
     "5c . . . . . . . . . c h", 5, 1, 3, 1, 8 - 15 - 9},
    {"VacatedPointNothingAheadOnRow1", "11h . . . . c h h c . h h", "10c . . . . . . . . . . .", 5,
     1, 9, 1, 5 - 10 - 5},

    // Trailing gaps: once the human's head holds fewer than 11, points 4 and 5 steps behind the
    // destination that the computer does not hold.
    {"TrailingGapsDie6", "10h . . . . . . . . . . .", ". 2c h . . . . . . . . 13c", 5, 2, 2, 6,
     5 + 6 - 2 - 4},
    {"NoTrailingGapsWhileTheHumanHeadHolds11", "11h . . . . . . . . . . .",
     ". 2c h . . . . . . . . 13c", 5, 2, 2, 6, 5 + 6},
    {"TrailingGapDie5", "10h . . . . . . . . . . .", ". . 2c . . . . . . . . 13c", 5, 2, 3, 5,
     5 + 6 - 2},
    {"NoTrailingGapsWithDie4", "10h . . . . . . . . . . .", ". . 2c h . . . . . . . 13c", 5, 2, 3,
     4, 5 + 6},
    {"TrailingGapsWalkBackFromRow1IntoRow2", "10h . . . . . . . . . . .",
     "13c . . . . . . 2c 5h . . .", 5, 2, 8, 6, 10 + 6 - 2 - 4},
};

class ComputerScoreTerms : public testing::TestWithParam<ScoreCase> {};

TEST_P(ComputerScoreTerms, ScoresTheMove) {
  const ScoreCase& c = GetParam();
  SetBoard(c.row1, c.row2);
  Game.TurnNumber = c.turn;
  EXPECT_EQ(Score(kComputer, c.row, c.col, c.die), c.score);
  EXPECT_TRUE(Game.MoveIsLegal);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputerScoreTerms, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zm
