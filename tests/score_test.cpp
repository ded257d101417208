// The computer's move score: each positional term on a position where it alone changes the
// score, and the first move of the game.
#include <gtest/gtest.h>

#include <random>

#include "ai/ai.h"
#include "rules/game_state.h"
#include "support/board.h"

namespace zm {
namespace {

using test::ScanComputerMoves;
using test::Score;
using test::SetBoard;

TEST(ComputerScore, FirstMoveOfTheGameLeavesTheHeadAndScoresSixteenDownToEleven) {
  GameState Game;
  for (uint8_t die = 1; die <= 6; ++die) {
    SCOPED_TRACE(testing::Message() << "die " << int{die});
    SetBoard(Game, "15h . . . . . . . . . . .", "15c . . . . . . . . . . .");
    Game.TurnNumber = 1;
    ScanComputerMoves(Game, die);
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

class ComputerScoreTerms : public testing::TestWithParam<ScoreCase> {
 protected:
  GameState Game;
};

TEST_P(ComputerScoreTerms, ScoresTheMove) {
  const ScoreCase& c = GetParam();
  SetBoard(Game, c.row1, c.row2);
  Game.TurnNumber = c.turn;
  EXPECT_EQ(Score(Game, kComputer, c.row, c.col, c.die), c.score);
  EXPECT_TRUE(Game.MoveIsLegal);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputerScoreTerms, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The terms as first written: walks along the routes a point at a time. The score reads the
// board as bits; on random boards both must agree, the routes' ends and turns included.
int WalkedTerms(const GameState& g) {
  auto owner_at = [&g](int i, bool computer_route) {
    const int row = (i < 12) == computer_route ? 2 : 1;
    return g.PointOwner[row][i % 12 + 1];
  };
  auto route_index = [](int row, int col, bool computer_route) {
    return ((row == 2) == computer_route ? 0 : 12) + col - 1;
  };
  int score = 0;
  const uint8_t from_count = g.PointCount[g.FromRow][g.FromCol];
  const bool to_empty = g.PointOwner[g.ToRow][g.ToCol] == 0;
  if (from_count > 1 && to_empty) score += 6;
  if (g.FromRow == 2 && g.FromCol <= 6 && g.TurnNumber > 16) score += 20 - 2 * g.FromCol;
  if (g.ToRow == 1 && g.ToCol >= 7) {
    if (g.FromCol <= 6 && g.TurnNumber > 16) score += 10;
    int held = 0;
    for (int c = 1; c <= 6; ++c) held += g.PointOwner[1][c] == kComputer;
    score -= held == 0 ? 20 : held == 1 ? 10 : 0;
  }
  if (to_empty) {  // blockade, along the human's route
    const int to = route_index(g.ToRow, g.ToCol, false);
    int n = 0;
    bool joined = false, seen = false;
    for (int i = 0; i < 24; ++i) {
      const uint8_t owner = owner_at(i, false);
      seen = seen || owner == g.Opponent;
      if (!seen) continue;
      if (owner == g.CurrentPlayer || i == to) {
        ++n;
        joined = joined || i == to;
      } else {
        n = 0;
        joined = false;
      }
      if (joined && n > 5) score += 20;
    }
  }
  if (from_count <= 1) {  // vacated point, along the computer's route
    const int from = route_index(g.FromRow, g.FromCol, true);
    int counts[2][3] = {};  // ahead, behind: by owner
    bool closed[2] = {};
    for (int side = 0; side < 2; ++side) {
      for (int i = from + (side == 0 ? 1 : -1); i >= 0 && i < 24; i += side == 0 ? 1 : -1) {
        const uint8_t owner = owner_at(i, true);
        if (owner == kComputer) {
          closed[side] = true;
          break;
        }
        ++counts[side][owner];
      }
    }
    const int empty = counts[0][0] + counts[1][0];
    const int human = counts[0][1] + counts[1][1];
    if (closed[0] && closed[1] && empty < 2 && empty + human > 4) score -= (2 - empty) * 15;
  }
  if (g.PointCount[1][1] < 11) {  // trailing gaps, back along the computer's route
    const int to = route_index(g.ToRow, g.ToCol, true);
    for (int i = to - 1; i >= 0; --i) {
      const uint8_t owner = owner_at(i, true);
      if (owner == kComputer) break;
      if (to - i > 3) score -= (owner + 1) * 2;
    }
  }
  return score;
}

TEST(ComputerScore, TermsAgreeWithAWalkAlongTheRoutesOnRandomBoards) {
  GameState Game;
  std::mt19937 rng(11);
  for (int round = 0; round < 20000; ++round) {
    GameState& g = Game;
    g = GameState{};
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        // Few empty points, so that long runs and crowded stretches come up.
        const uint8_t owner = static_cast<uint8_t>(rng() % 5 == 0 ? 0 : 1 + rng() % 2);
        g.PointOwner[r][c] = owner;
        g.PointCount[r][c] =
            static_cast<uint8_t>(owner == 0 ? 0 : 1 + rng() % (rng() % 2 ? 2 : 15));
      }
    }
    g.CurrentPlayer = kComputer;
    g.Opponent = kHuman;
    g.TurnNumber = static_cast<uint8_t>(10 + rng() % 10);
    // Any source of the computer's, any destination not the human's: the terms do not ask
    // whether the move is legal.
    do {
      g.FromRow = static_cast<uint8_t>(1 + rng() % 2),
      g.FromCol = static_cast<uint8_t>(1 + rng() % 12);
    } while (g.PointOwner[g.FromRow][g.FromCol] != kComputer);
    do {
      g.ToRow = static_cast<uint8_t>(1 + rng() % 2), g.ToCol = static_cast<uint8_t>(1 + rng() % 12);
    } while (g.PointOwner[g.ToRow][g.ToCol] == kHuman);
    ASSERT_EQ(ScoreComputerMove(g, 0), WalkedTerms(g))
        << "round " << round << "\n"
        << test::BoardText(Game) << "from (" << int(g.FromRow) << ", " << int(g.FromCol) << ") to ("
        << int(g.ToRow) << ", " << int(g.ToCol) << ")";
  }
}

}  // namespace
}  // namespace zm
