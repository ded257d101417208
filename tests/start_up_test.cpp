// Start-up: the console message when the graphics cannot start, and the state of a new game.
#include <gtest/gtest.h>

#include "draw/draw.h"
#include "draw/table.h"
#include "host/headless/headless_backend.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/rules.h"
#include "shell/shell.h"

namespace zm {
namespace {

// RunProgram leaves by throwing ProcessExit instead of ending the test binary, so the checks after
// it can read what the backend recorded. The exit code is 0 even though the graphics never
// started.
TEST(StartUp, GraphicsFailureExplainsOnTheConsoleAndWaitsForEnter) {
  HeadlessBackend backend;
  backend.open_result = grNotDetected;
  backend.console_input = {"anything"};
  SetBackend(&backend);
  Table table;
  EXPECT_THROW(RunProgram(table), ProcessExit);
  EXPECT_EQ(backend.exit_code, 0);
  ASSERT_EQ(backend.console_output.size(), 2u);
  EXPECT_EQ(Cp866ToUtf8(backend.console_output[0]), "Ошибка при загрузке графического драйвера: ");
  EXPECT_EQ(backend.console_output[1], "====   Graphics hardware not detected");
  EXPECT_TRUE(backend.console_input.empty());  // the line was read
}

TEST(StartUp, ErrorMessagesAreClearForEveryCode) {
  for (const int code : {grNotDetected, grFileNotFound, grInvalidDriver, grNoLoadMem, grError}) {
    // Comparing with the text for grOk catches a code that falls through to the "no error"
    // message, which a test for non-empty text alone would let pass.
    const std::string msg = GraphErrorMsg(code);
    EXPECT_FALSE(msg.empty());
    EXPECT_NE(msg, GraphErrorMsg(grOk));
  }
}

TEST(StartUp, NewGameSetsUpBothHeads) {
  HeadlessBackend backend;
  // Each read gets code 32, the space, so ShowNewGame cannot run out of keys however many it asks
  // for.
  backend.key_source = [](bool) { return std::optional<KeyCode>(32); };
  SetBackend(&backend);
  Table table;
  StartGraphics();
  NewGame(table.state);
  ShowNewGame(table);
  const GameState& g = table.state;
  const ScreenRecord& screen = table.screen;
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 12; ++c) {
      const bool head = c == 1;
      // The owner's number equals the row number at the heads: player 1 starts on row 1, column 1
      // and player 2 on row 2, column 1.
      EXPECT_EQ(g.PointOwner[r][c], head ? r : 0) << r << "," << c;
      EXPECT_EQ(g.PointCount[r][c], head ? 15 : 0) << r << "," << c;
    }
  }
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(g.Remaining[p], 15);
    EXPECT_FALSE(g.CanBearOff[p]);
    EXPECT_FALSE(g.HomeReached[p]);
  }
  EXPECT_EQ(g.TurnNumber, 0);
  EXPECT_EQ(g.CurrentPlayer, 2);
  // Entry 0 is padding for the 1-based columns. Column 1 weighs 11, column 6 weighs 6 and columns
  // 7 to 12 weigh 5.
  const PerColumn<uint8_t> weights = {0, 11, 10, 9, 8, 7, 6, 5, 5, 5, 5, 5, 5};
  EXPECT_EQ(g.ColumnWeight, weights);
  EXPECT_EQ(screen.MaxX, 639);
  EXPECT_EQ(screen.MaxY, 349);
  EXPECT_EQ(screen.CenterX, 320);
  EXPECT_EQ(screen.CenterY, 175);
  EXPECT_EQ(screen.CursorY[1], 340);
  EXPECT_EQ(screen.CursorY[2], 5);
  EXPECT_EQ(g.BestFromRow, 1);
  EXPECT_EQ(g.BestToRow, 2);
  EXPECT_EQ(CheckBoardInvariants(g), "");
}

}  // namespace
}  // namespace zm
