// The help window: its box, frame and five lines, and the screen put back exactly whatever key
// closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "human/human.h"
#include "platform/cp866.h"
#include "sim.h"
#include "support/board_fixture.h"
#include "support/golden.h"

namespace zm {
namespace {

class Help : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    PutStack(1, 1, kHuman, 15);
    PutStack(2, 1, kComputer, 15);
    PutStack(2, 8, kComputer, 3);
    Game.CurrentPlayer = kHuman;
    Game.RolledDie1 = 3;
    Game.RolledDie2 = 5;
    ShowDice(Game);
    Game.ToRow = 1;
    Game.ToCol = 1;
    MoveCursor(table, "O");
  }
};

TEST_F(Help, WindowShowsFiveLinesInARedBoxWithAWhiteFrame) {
  const Pixels before = Shot();
  Pixels shown;
  backend.key_source = [&](bool blocking) -> std::optional<KeyCode> {
    if (!blocking) return std::nullopt;
    shown = Shot();
    return ' ';
  };
  ShowHelp();
  ASSERT_FALSE(shown.empty());
  auto at = [&](int x, int y) { return int{shown[y * kScreenWidth + x]}; };

  for (const auto& [x, y] : {std::pair{10, 100}, {630, 100}, {10, 230}, {630, 230}, {14, 102}}) {
    EXPECT_EQ(at(x, y), 4) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{9, 150}, {631, 150}, {300, 99}, {300, 231}}) {
    EXPECT_EQ(at(x, y), before[y * kScreenWidth + x]) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{18, 105},
                             {622, 105},
                             {18, 225},
                             {622, 225},
                             {300, 105},
                             {300, 225},
                             {18, 160},
                             {622, 160}}) {
    EXPECT_EQ(at(x, y), 15) << x << "," << y;
  }
  EXPECT_EQ(at(17, 160), 4);
  EXPECT_EQ(at(623, 160), 4);

  // The lines as the font writes them, blanks included, at x 35 from y 115 in steps of 20.
  ResetGraphics();
  SetFillStyle(kSolidFill, 4);
  Bar(0, 0, 639, 349);
  SetColor(15);
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  OutTextXY(35, 115, Cp866("  Выберите  курсором  нужный камень, "));
  OutTextXY(35, 135, Cp866("затем нажмите клавишу SPACE(пробел). "));
  OutTextXY(35, 155, Cp866("С помощью  клавиши табуляции  можно  "));
  OutTextXY(35, 175, Cp866("поменять порядок ходов.  "));
  OutTextXY(35, 195, Cp866("Прекращение  игры  по клавише - ESC. "));
  for (int y = 106; y <= 224; ++y) {
    for (int x = 19; x <= 621; ++x) ASSERT_EQ(at(x, y), Px(x, y)) << x << "," << y;
  }

  const auto window = std::make_unique<Screen>();
  std::copy(shown.begin(), shown.end(), window->pixels.begin());
  EXPECT_TRUE(MatchesGolden(*window, "help_window"));
}

TEST_F(Help, AnyKeyClosesItAndTheScreenComesBackExactly) {
  const Pixels before = Shot();
  backend.key_source = [](bool) -> std::optional<KeyCode> { return std::nullopt; };
  const KeyCode keys[] = {' ', 27, KeyCode(kExtendedKey | scan::kF1),
                          KeyCode(kExtendedKey | scan::kDown), 'q'};
  for (const KeyCode key : keys) {
    backend.keys = {key};
    ShowHelp();
    EXPECT_TRUE(SamePicture(before, Shot())) << "key " << key;
    EXPECT_FALSE(KeyPressed()) << "key " << key << " left something waiting";
  }
  EXPECT_TRUE(backend.Tones().empty());
}

// The English window as the player meets it, through the runner: the first turn, then F1. The
// lines fill the box as the Russian ones do, and none reaches the frame.
TEST(HelpInEnglish, FillsTheSameBoxAsTheRussian) {
  std::string error;
  const auto options = sim::ParseOptions(
      {"--seed", "3", "--keys", "space space f1", "--human", "script", "--lang", "en"}, error);
  ASSERT_TRUE(options) << error;
  ASSERT_EQ(sim::Run(*options, nullptr).failure, "");
  const Screen& shown = TheScreen();
  auto at = [&](int x, int y) { return int{shown.pixels[y * kScreenWidth + x]}; };
  int first = kScreenWidth, last = 0;
  for (int y = 106; y <= 224; ++y) {
    for (int x = 19; x <= 621; ++x) {
      ASSERT_TRUE(at(x, y) == 4 || at(x, y) == 15) << x << "," << y;
      if (at(x, y) != 15) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  EXPECT_LT(first, 35 + 16);  // a line starts in the first character cell
  EXPECT_GT(last, 560);       // as wide as the Russian lines, give or take a letter
  EXPECT_LT(last, 622 - 8);
  EXPECT_TRUE(MatchesGolden(shown, "help_window_en"));
}

}  // namespace
}  // namespace zm
