// The end of a game: the verdict by how far the loser was from finishing, drawn over the board,
// the melody and the pause, and the end of the process; the two jingles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "rules/observer.h"
#include "shell/shell.h"
#include "support/board_fixture.h"
#include "support/golden.h"
#include "support/headless_fixture.h"

namespace zm {
namespace {

class VerdictRecorder : public GameObserver {
 public:
  void OnGameEnd(const GameState&, std::string_view verdict) override {
    verdict_utf8 = Cp866ToUtf8(verdict);
  }
  std::string verdict_utf8;
};

class GameEnd : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    table.observer = &recorder;
    StartGraphics();
    // The last board position, and a colour and text style that the verdict must not inherit.
    SetFillStyle(kSolidFill, 7);
    Bar(0, 0, 639, 349);
    SetColor(14);
    SetTextStyle(kTriplexFont, kVertDir, 4);
  }
  void TearDown() override {
    table.observer = &GameObserver::Silent();
    HeadlessTest::TearDown();
  }

  // Ends the game with the given checkers in play; returns the exit code.
  int EndWith(uint8_t human, uint8_t computer) {
    Game.Remaining[kHuman] = human;
    Game.Remaining[kComputer] = computer;
    try {
      EndGame(table);
    } catch (const ProcessExit& e) {
      return e.code;
    }
    ADD_FAILURE() << "EndGame returned";
    return -1;
  }

  VerdictRecorder recorder;
};

struct VerdictCase {
  uint8_t human, computer;
  const char* russian;
  const char* english;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
  *os << int{c.human} << " to " << int{c.computer};
}

const VerdictCase kVerdicts[] = {
    {0, 15, " ... ФАНТАСТИКА !!!", " ... FANTASTIC !!!"},
    {0, 14, " Вы просто ГИГАНТ МЫСЛИ !", " What a GIANT INTELLECT !"},
    {0, 10, " Вы просто ГИГАНТ МЫСЛИ !", " What a GIANT INTELLECT !"},
    {0, 9, " Поздравпяю !", " Congratulations !"},
    {0, 4, " Поздравпяю !", " Congratulations !"},
    {0, 3, " Я надеюсь отыграться !", " I hope to get even !"},
    {0, 1, " Я надеюсь отыграться !", " I hope to get even !"},
    {1, 0, " Не все коту масленница !", " Every dog has its day !"},
    {3, 0, " Не все коту масленница !", " Every dog has its day !"},
    {4, 0, " Чаще бегайте трусцой !", " Go jogging more often !"},
    {9, 0, " Чаще бегайте трусцой !", " Go jogging more often !"},
    {10, 0, " Надо меньше пить !", " You should drink less !"},
    {14, 0, " Надо меньше пить !", " You should drink less !"},
    {15, 0, " ... ФАНТАСТИКА !!!", " ... FANTASTIC !!!"},
};

class Verdicts : public GameEnd, public testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdicts, PicksTheTextAndEndsWithCodeZero) {
  const VerdictCase& c = GetParam();
  EXPECT_EQ(EndWith(c.human, c.computer), 0);
  EXPECT_EQ(recorder.verdict_utf8, c.russian);
}

// No longer than the longest Russian text, so it ends by x 499 as that one does.
TEST_P(Verdicts, InEnglishTheSameVerdictInItsOwnWords) {
  const VerdictCase& c = GetParam();
  SetTextLanguage(Language::kEnglish);
  EXPECT_EQ(EndWith(c.human, c.computer), 0);
  EXPECT_EQ(recorder.verdict_utf8, c.english);
  EXPECT_LE(recorder.verdict_utf8.size(), 25u);
}

INSTANTIATE_TEST_SUITE_P(Table, Verdicts, testing::ValuesIn(kVerdicts));

TEST_F(GameEnd, PlaysTheMelodyPausesAndClosesTheGraphics) {
  ASSERT_TRUE(backend.display_open);
  EXPECT_EQ(EndWith(0, 7), 0);
  std::vector<Tone> melody;
  for (uint32_t i = 1; i <= 10; ++i) melody.push_back({(i - 1) * 50, i * 100, 50});
  EXPECT_EQ(backend.Tones(), melody);
  EXPECT_EQ(backend.now_ms, 500u + 2000u);  // silence for the pause
  EXPECT_FALSE(backend.display_open);
  EXPECT_EQ(backend.exit_code, 0);
}

// Compares the screen with the same text drawn by OutTextXY over the same board.
TEST_F(GameEnd, DrawsTheVerdictOverTheBoard) {
  EndWith(3, 0);
  const Screen actual = TheScreen();

  ResetGraphics();
  SetFillStyle(kSolidFill, 7);
  Bar(0, 0, 639, 349);
  SetColor(5);
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  OutTextXY(100, 160, Cp866(" Не все коту масленница !"));
  EXPECT_TRUE(actual.pixels == TheScreen().pixels);

  // The text is magenta, 16 pixels per character, from (100, 160): 25 characters reach x 499.
  int magenta = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (actual.pixels[y * kScreenWidth + x] != 5) continue;
      ++magenta;
      EXPECT_TRUE(x >= 100 && x <= 499 && y >= 160 && y <= 175) << "at " << x << ", " << y;
    }
  }
  EXPECT_GT(magenta, 0);
}

// Each verdict as the player sees it at the end of a game: over a board where the loser's
// checkers wait in its home quarter. One picture per text, in each language.
using VerdictPicture = BoardTest;

TEST_F(VerdictPicture, MatchesTheGoldenInEachLanguage) {
  struct Row {
    uint8_t human, computer;
    const char* name;
  };
  const Row rows[] = {{0, 15, "fantastic"}, {0, 12, "giant"},        {0, 6, "congratulations"},
                      {0, 2, "get_even"},   {2, 0, "not_every_day"}, {6, 0, "jogging"},
                      {12, 0, "drink_less"}};
  for (const auto& [language, code] :
       {std::pair{Language::kRussian, "ru"}, {Language::kEnglish, "en"}}) {
    for (const Row& row : rows) {
      ResetGraphics();
      Game = GameState{};
      SetUpScreen(table.screen);
      DrawBoard(table.screen);
      // The loser's checkers, three to a point from the far end of its home quarter.
      const uint8_t loser = row.human > 0 ? kHuman : kComputer;
      uint8_t left = row.human > 0 ? row.human : row.computer;
      for (int col = 12; left > 0; --col) {
        const uint8_t n = left < 3 ? left : 3;
        PutStack(3 - loser, col, loser, n);
        left -= n;
      }
      Game.Remaining[kHuman] = row.human;
      Game.Remaining[kComputer] = row.computer;
      SetTextLanguage(language);
      try {
        EndGame(table);
      } catch (const ProcessExit&) {
      }
      EXPECT_TRUE(MatchesGolden(TheScreen(), std::string("verdict_") + code + "_" + row.name));
    }
  }
}

TEST(Jingles, PlayTheirTonesWithoutGapsThenSilence) {
  struct Case {
    void (*jingle)();
    std::vector<uint32_t> hz;
  };
  for (const Case& c :
       {Case{RisingJingle, {500, 750, 1000}}, Case{TrillJingle, {800, 1200, 800, 1200}}}) {
    HeadlessBackend backend;
    SetBackend(&backend);
    c.jingle();
    std::vector<Tone> expected;
    for (std::size_t i = 0; i < c.hz.size(); ++i) expected.push_back({i * 100, c.hz[i], 100});
    EXPECT_EQ(backend.Tones(), expected);
    EXPECT_EQ(backend.now_ms, c.hz.size() * 100);
    SetBackend(nullptr);
  }
}

}  // namespace
}  // namespace zm
