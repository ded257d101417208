// Carrying out a move: the board, the head rule, the home and bear-off flags, bearing off with
// a larger die for either side, and the end of the game with the last checker.
#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "rules/game_state.h"
#include "rules/rules.h"
#include "support/board.h"
#include "support/headless_fixture.h"

namespace zm {
namespace {

using test::BoardText;
using test::SetBoard;
using test::SetMove;

// One ordinary move with the state before and after it. A row lists its twelve points from column
// 1: a dot is an empty point, h or c a single checker, and 14h fourteen of them. The table fills
// the fields by position, so their order here must match the entries.
struct ExecCase {
  const char* name;
  const char* row1;
  const char* row2;
  uint8_t player, from_row, from_col, to_row, to_col;
  // The turn as it stands when the move is carried out.
  uint8_t turn = 5;
  // The head stays open after a move only when turn 1, a double and move index 1 come together;
  // the Round1 and Round2 cases change one of these at a time.
  bool is_double = false;
  uint8_t move_index = 1;
  bool head_open = true;
  // The board and the three flags afterwards.
  const char* after1 = nullptr;
  const char* after2 = nullptr;
  bool head_after = true;
  // Home is columns 7..12, on row 1 for the computer and on row 2 for the human. One checker
  // arriving there sets this flag; bearing off also needs every checker of that side to be home.
  bool home_after = false;
  bool can_bear_off_after = false;
};

// GoogleTest finds this overload by argument type and prints the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kHumanHead = "15h . . . . . . . . . . .";

// In CheckerLeftOnTheOwnRow the move brings the fourteenth checker home, 1 + 5 + 5 + 3, but one
// still stands on (2, 12), so the home is reached and bearing off stays closed. In
// LastOutsideCheckerCompletesTheHome the fifteenth arrives, 1 + 5 + 5 + 4, and both flags are set.
const ExecCase kCases[] = {
    // The board.
    {"SingleCheckerOntoEmptyPoint", "14h . . . h . . . . . . .", "15c . . . . . . . . . . .", 1, 1,
     5, 1, 8, 5, false, 1, true, "14h . . . . . . h . . . .", "15c . . . . . . . . . . .", true},
    {"CrossingOntoAnOwnStack", "12h . . . . . . . . . 2h .", "15c . h . . . . . . . . .", 1, 1, 11,
     2, 3, 5, false, 1, true, "12h . . . . . . . . . h .", "15c . 2h . . . . . . . . .", true},

    // The head rule.
    {"LeavingTheHeadClosesIt", kHumanHead, "15c . . . . . . . . . . .", 1, 1, 1, 1, 4, 5, false, 1,
     true, "14h . . h . . . . . . . .", "15c . . . . . . . . . . .", false},
    {"ComputerHeadIsOnRow2", kHumanHead, "15c . . . . . . . . . . .", 2, 2, 1, 2, 6, 5, false, 1,
     true, kHumanHead, "14c . . . . c . . . . . .", false},
    {"ColumnOneOfTheOtherRowIsNoHead", "14h . . . . . . . . . . .", "h . . . . . . . . . . 15c", 1,
     2, 1, 2, 4, 5, false, 1, true, "14h . . . . . . . . . . .", ". . . h . . . . . . . 15c", true},
    {"Round1DoubleReopensTheHead", kHumanHead, "15c . . . . . . . . . . .", 1, 1, 1, 1, 4, 1, true,
     1, true, "14h . . h . . . . . . . .", "15c . . . . . . . . . . .", true},
    {"Round1DoubleReopensItAfterAnyFirstMove", "14h h . . . . . . . . . .",
     "15c . . . . . . . . . . .", 1, 1, 2, 1, 5, 1, true, 1, false, "14h . . . h . . . . . . .",
     "15c . . . . . . . . . . .", true},
    {"Round1DoubleSecondMoveClosesIt", "14h . . h . . . . . . . .", "15c . . . . . . . . . . .", 1,
     1, 1, 1, 4, 1, true, 2, true, "13h . . 2h . . . . . . . .", "15c . . . . . . . . . . .",
     false},
    {"Round1WithoutDoubleClosesIt", kHumanHead, "15c . . . . . . . . . . .", 1, 1, 1, 1, 4, 1,
     false, 1, true, "14h . . h . . . . . . . .", "15c . . . . . . . . . . .", false},
    {"Round2DoubleClosesIt", kHumanHead, "15c . . . . . . . . . . .", 1, 1, 1, 1, 4, 2, true, 1,
     true, "14h . . h . . . . . . . .", "15c . . . . . . . . . . .", false},

    // Home quarter and bearing off.
    {"ComputerReachesColumn7", "15h . . . 2c . . . . . . .", "13c . . . . . . . . . . .", 2, 1, 5,
     1, 7, 5, false, 1, true, "15h . . . c . c . . . . .", "13c . . . . . . . . . . .", true, true},
    {"ComputerOnColumn6IsNotHome", "15h . . . 2c . . . . . . .", "13c . . . . . . . . . . .", 2, 1,
     5, 1, 6, 5, false, 1, true, "15h . . . c c . . . . . .", "13c . . . . . . . . . . .", true,
     false},
    {"LastOutsideCheckerCompletesTheHome", ". . c . . . . 5c 5c 4c . .",
     "15h . . . . . . . . . . .", 2, 1, 3, 1, 7, 5, false, 1, true, ". . . . . . c 5c 5c 4c . .",
     "15h . . . . . . . . . . .", true, true, true},
    {"CheckerLeftOnTheOwnRow", ". . c . . . . 5c 5c 3c . .", "14h . . . . . . . . . . c", 2, 1, 3,
     1, 7, 5, false, 1, true, ". . . . . . c 5c 5c 3c . .", "14h . . . . . . . . . . c", true, true,
     false},
    {"CheckerLeftOnColumns1To6", ". c c . . . . 5c 5c 3c . .", "15h . . . . . . . . . . .", 2, 1, 3,
     1, 7, 5, false, 1, true, ". c . . . . c 5c 5c 3c . .", "15h . . . . . . . . . . .", true, true,
     false},
    {"HumanCompletesItsHome", ". . . . . . . . . . . 15c", ". . . . h . 3h 3h 3h 3h 2h .", 1, 2, 5,
     2, 8, 5, false, 1, true, ". . . . . . . . . . . 15c", ". . . . . . 3h 4h 3h 3h 2h .", true,
     true, true},
};

// These cases need only the rules, so the fixture holds a bare GameState and no screen or sound.
// GoogleTest builds a new fixture for each case, so no flag carries over from one to the next.
class ExecuteMoves : public testing::TestWithParam<ExecCase> {
 protected:
  GameState Game;
};

TEST_P(ExecuteMoves, UpdatesBoardAndFlags) {
  const ExecCase& c = GetParam();
  SetBoard(Game, c.row1, c.row2);
  // The die passed here need not fit the distance: ExecuteMove goes by the destination set below,
  // and judging whether the die allows it is the work of the checks that come before a move.
  SetMove(Game, c.player, c.from_row, c.from_col, 1);
  Game.ToRow = c.to_row;
  Game.ToCol = c.to_col;
  Game.TurnNumber = c.turn;
  Game.IsDouble = c.is_double;
  Game.MoveIndex = c.move_index;
  Game.HeadMoveAllowed = c.head_open;
  // With this flag set the move would take the checker off the board and ignore ToRow and ToCol.
  Game.BearingOff = false;

  ExecuteMove(Game);

  // The result is kept as text because Game is filled again with the expected board at the end.
  // The flags must be checked before that too.
  const std::string board = BoardText(Game);
  EXPECT_EQ(CheckBoardInvariants(Game), "");
  EXPECT_EQ(Game.HeadMoveAllowed, c.head_after);
  EXPECT_EQ(Game.HomeReached[c.player], c.home_after);
  EXPECT_EQ(Game.CanBearOff[c.player], c.can_bear_off_after);
  // The sides are numbered 1 and 2, so 3 - player is the opponent, whose flags the move must leave
  // alone.
  EXPECT_FALSE(Game.HomeReached[3 - c.player]);
  EXPECT_FALSE(Game.CanBearOff[3 - c.player]);
  // The expected rows pass through SetBoard and BoardText as well, so both sides of the comparison
  // have the same formatting.
  SetBoard(Game, c.after1, c.after2);
  EXPECT_EQ(board, BoardText(Game));
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ExecuteMoves, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExecuteMove, FlagsOnceSetAreNeverCleared) {
  GameState Game;
  // A checker back outside the home quarter (not a position of play) changes neither flag.
  SetBoard(Game, ". . . . . . . 7c 7c . . .", "15h . . . . c . . . . . .");
  SetMove(Game, kComputer, 2, 6, 1);
  Game.ToRow = 2;
  Game.ToCol = 7;
  // The move runs from (2, 6) to (2, 7), outside the computer's home on row 1, so this position
  // gives no ground for bearing off. The flag can only be true afterwards if ExecuteMove leaves it
  // as it was.
  Game.CanBearOff[kComputer] = true;
  Game.HomeReached[kComputer] = true;
  ExecuteMove(Game);
  EXPECT_TRUE(Game.CanBearOff[kComputer]);
  EXPECT_TRUE(Game.HomeReached[kComputer]);
}

TEST(ExecuteMove, BearOffTakesTheCheckerOffAndTouchesNothingElse) {
  GameState Game;
  // The human has fourteen checkers here, 1 + 2 + 3 + 3 + 3 + 2, so Remaining goes to 13 with the
  // first bear-off and to 12 with the second.
  SetBoard(Game, ". . . . . . . . . . . 15c", ". . . . . . h 2h 3h 3h 3h 2h");
  SetMove(Game, kHuman, 2, 12, 1);
  Game.ToRow = 2;  // ignored for a bear-off
  Game.ToCol = 7;
  Game.BearingOff = true;
  Game.CanBearOff[kHuman] = true;
  Game.HomeReached[kHuman] = true;
  // A first-round double would reopen the head after an ordinary move, not after this one.
  Game.TurnNumber = 1;
  Game.IsDouble = true;
  Game.MoveIndex = 1;
  Game.HeadMoveAllowed = false;
  ExecuteMove(Game);
  EXPECT_EQ(BoardText(Game), ". . . . . . . . . . . 15c\n. . . . . . h 2h 3h 3h 3h h\n");
  EXPECT_EQ(Game.Remaining[kHuman], 13);
  EXPECT_EQ(Game.Remaining[kComputer], 15);
  EXPECT_FALSE(Game.HeadMoveAllowed);
  EXPECT_EQ(CheckBoardInvariants(Game), "");

  // FromRow is still 2 and BearingOff still set from the first call, so only the column has to
  // change.
  Game.FromCol = 7;  // the only checker of its point
  ExecuteMove(Game);
  // An emptied point must lose its owner as well as its count, or it would still pass for a held
  // point.
  EXPECT_EQ(Game.PointOwner[2][7], 0);
  EXPECT_EQ(Game.Remaining[kHuman], 12);
  EXPECT_EQ(CheckBoardInvariants(Game), "");
}

// HeadlessTest supplies the recording backend, which lets these tests check that the rules make no
// sound.
class GameEndByMove : public HeadlessTest {};

TEST_F(GameEndByMove, BearingOffTheLastCheckerEndsTheGame) {
  SetBoard(Game, "c 4c . . . . . . . . . .", ". . . . . . . . . . . h");
  Game.CanBearOff[kHuman] = true;
  SetMove(Game, kHuman, 2, 12, 1);
  Game.BearingOff = true;
  // The rules say so; the turn that made the move ends the program with the verdict.
  EXPECT_FALSE(ExecuteMove(Game));
  EXPECT_EQ(Game.Remaining[kHuman], 0);
  EXPECT_EQ(Game.PointOwner[2][12], 0);
  EXPECT_TRUE(backend.Tones().empty());
}

// The exact column for a die is 13 - die, and the search runs from there up to column 12. A 3
// starts at column 10: if that is empty, the computer's checker on 11 is taken. With a 4 it starts
// at column 9, so checkers on column 8 are not considered.
struct FindCase {
  const char* name;
  const char* row1;
  uint8_t die;
  uint8_t found_col;  // 0: no bear-off
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

// The computer's home quarter is row 1, columns 7..12; the human holds (1, 12) where noted.
const FindCase kFindCases[] = {
    {"SkipsAnEmptyExactColumn", ". . . . . . . . 7c . 8c h", 3, 11},
    {"TakesTheExactColumnFirst", ". . . . . . . . . 7c 8c h", 3, 10},
    {"StopsAtAHumanPoint", ". . . . . . . . . . 15c h", 1, 0},
    {"IgnoresColumnsBelowTheExactOne", ". . . . . . . 15c . . . .", 4, 0},
    {"SixScansFromColumn7", ". . . . . . 5c . . . 10c .", 6, 7},
};

class LargerDieForTheComputer : public HeadlessTest,
                                public testing::WithParamInterface<FindCase> {};

TEST_P(LargerDieForTheComputer, FindsTheCheckerToBearOff) {
  const FindCase& c = GetParam();
  SetBoard(Game, c.row1, "14h . . . . . . . . . . .");
  Game.CanBearOff[kComputer] = true;
  // The source (1, 1) plays no part in the result, since the search works from the die alone.
  SetMove(Game, kComputer, 1, 1, c.die);
  // The flag starts as the opposite of the expected result, so a search that forgot to write it
  // would fail in both directions.
  Game.BearingOff = !c.found_col;  // whatever it held, the search decides it
  // (2, 4) lies outside the computer's home, so it cannot be mistaken for a find; a search without
  // a result must leave it in place.
  Game.BestFromRow = 2;
  Game.BestFromCol = 4;
  Game.BestToRow = 2;  // the last best move recorded; left for the move trace
  Game.BestToCol = 9;
  Game.BestScore = 33;

  EXPECT_EQ(FindLargerDieBearOff(Game), c.found_col != 0);

  EXPECT_EQ(Game.BearingOff, c.found_col != 0);
  EXPECT_EQ(Game.BestFromRow, c.found_col ? 1 : 2);
  EXPECT_EQ(Game.BestFromCol, c.found_col ? c.found_col : 4);
  EXPECT_EQ(Game.BestToRow, 2);
  EXPECT_EQ(Game.BestToCol, 9);
  EXPECT_EQ(Game.BestScore, 33);
  // The rules are silent: the computer's turn beeps for the bear-off it was told of.
  EXPECT_TRUE(backend.Tones().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LargerDieForTheComputer, testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameEndByMove, ComputerBearsOffWithALargerDieWhenNoMoveIsLegal) {
  SetBoard(Game, ". . . . . . . . c . c 2h", "13h . . . . . . . . . . .");
  Game.CanBearOff[kComputer] = true;
  test::ScanComputerMoves(Game, 3);
  // With a 3 the checker on column 9 would land on 12, which the human holds, and the one on 11
  // needs only a 2 to go off exactly. No ordinary move is left, which is the situation the larger
  // die is for.
  ASSERT_EQ(Game.LegalMoveCount, 0);
  FindLargerDieBearOff(Game);
  ASSERT_TRUE(Game.BearingOff);
  // The search reports its find in the Best fields, while ExecuteMove reads the From fields, so
  // the source has to be copied across.
  Game.FromRow = Game.BestFromRow;
  Game.FromCol = Game.BestFromCol;
  ExecuteMove(Game);
  EXPECT_EQ(BoardText(Game), ". . . . . . . . c . . 2h\n13h . . . . . . . . . . .\n");
  EXPECT_EQ(Game.Remaining[kComputer], 1);
}

// The human picks the point, so the judge looks at that point alone. In LargerDie a 6 takes a
// checker from column 12 although column 7 holds checkers that a 6 bears off exactly.
struct AllowCase {
  const char* name;
  const char* row2;
  bool can_bear_off;
  uint8_t col, die;
  bool legal, bearing_off;
};

void PrintTo(const AllowCase& c, std::ostream* os) { *os << c.name; }

// The human's home quarter is row 2, columns 7..12.
const AllowCase kAllowCases[] = {
    {"LargerDie", ". . . . . . 5h . . . . 10h", true, 12, 6, true, true},
    {"LargerDieWithoutCanBearOff", ". . . . . . 5h . . . . 10h", false, 12, 6, false, false},
    {"ExactDieSoundsToo", ". . . . . . 5h . . . . 10h", true, 7, 6, true, true},
    {"OrdinaryMoveInsideHome", ". . . . . . . 5h . . . 10h", true, 8, 2, true, false},
    {"OrdinaryMoveOntoOwnPoint", ". . . . . . . 5h . 5h . 5h", true, 8, 2, true, false},
    {"RefusedShortMoveStaysRefused", ". . . . . . . 5h . c . 10h", true, 8, 2, false, false},
};

class LargerDieForTheHuman : public HeadlessTest, public testing::WithParamInterface<AllowCase> {};

TEST_P(LargerDieForTheHuman, JudgesTheSelectedPoint) {
  const AllowCase& c = GetParam();
  SetBoard(Game, "14c . . . . . . . . . . .", c.row2);
  Game.CanBearOff[kHuman] = c.can_bear_off;
  // From column 8 a 2 reaches column 10, still on the board, so a computer checker there refuses
  // the move and no bear-off can replace it. From column 12 a 6 passes the end.
  SetMove(Game, kHuman, 2, c.col, c.die);
  // Space on the point, as the human's turn judges it.
  Game.BearingOff = false;
  test::CheckAsTheGameDoes(Game);
  bool allowed = false;
  // The judge is asked about a refused move and also about one already found to be a bear-off, so
  // an exact die reports true like a larger one. A legal move within the board skips the call and
  // allowed stays false.
  if (!Game.MoveIsLegal || Game.BearingOff) allowed = AllowLargerDieBearOff(Game);

  EXPECT_EQ(Game.MoveIsLegal, c.legal);
  EXPECT_EQ(Game.BearingOff, c.bearing_off);
  // The human's turn beeps for a bear-off the judge allowed.
  EXPECT_EQ(allowed, c.bearing_off);
}

INSTANTIATE_TEST_SUITE_P(Cases, LargerDieForTheHuman, testing::ValuesIn(kAllowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zm
