// The title animation: hatch, ellipses with the rising tone, the title, the scattered words,
// the order of its random draws and its one-character key reads; and the board a new game
// shows after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "host/palette.h"
#include "host/scaler.h"
#include "platform/cp866.h"
#include "platform/language.h"
#include "rules/rules.h"
#include "support/board_fixture.h"
#include "support/golden.h"

namespace zm {
namespace {

class Title : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    ResetGraphics();  // the title starts on the black screen of freshly opened graphics
  }

  // Hands out each key at the key test with its number (counting from 1), so a key "arrives"
  // after that many tests; a read takes what is due. Keeps the picture at `snap_at`.
  void ScriptKeys(HeadlessBackend& b, std::deque<std::pair<int, KeyCode>> due, int snap_at = 0) {
    tests = 0;
    b.key_source = [this, due, snap_at](bool blocking) mutable -> std::optional<KeyCode> {
      if (!blocking && ++tests == snap_at) snapshot = Shot();
      if (!due.empty() && (blocking || tests >= due.front().first)) {
        const KeyCode key = due.front().second;
        due.pop_front();
        return key;
      }
      return std::nullopt;
    };
  }

  int tests = 0;
  Pixels snapshot;
};

// What the title's draws give for a seed: the ellipse colours, the word colours, and the next
// value the generator would give after them.
struct Draws {
  std::vector<int> ellipse_colours, word_colours;
  uint32_t next;
};

Draws Replay(uint64_t seed, int ellipses, int words) {
  Draws d;
  Random random(seed);
  for (int k = 0; k < ellipses; ++k)
    d.ellipse_colours.push_back(static_cast<int>(random.Below(15)));
  for (int w = 0; w < words; ++w) {
    const bool vertical = random.Below(2) == 1;
    random.Below(10);
    random.Below(2);
    d.word_colours.push_back(static_cast<int>(random.Below(16)));
    random.Below(579);
    random.Below(349);
    if (vertical) random.Below(175);
  }
  d.next = random.Below(1u << 30);
  return d;
}

std::vector<uint32_t> Hz(const HeadlessBackend& b) {
  std::vector<uint32_t> hz;
  for (const Tone& t : b.Tones()) hz.push_back(t.hz);
  return hz;
}

std::vector<uint32_t> RisingTones(int n) {
  std::vector<uint32_t> hz;
  for (int k = 1; k <= n; ++k) hz.push_back(30 * k);
  return hz;
}

constexpr KeyCode kF10 = kExtendedKey | scan::kF10;

TEST_F(Title, KeysEndEachPhaseOneCharacterAtATime) {
  const struct {
    const char* name;
    std::deque<std::pair<int, KeyCode>> keys;
    int ellipses, words;
    int left_waiting;  // what a later key read gets; -1 for nothing
  } cases[] = {
      {"no key during the ellipses", {{23, ' '}}, 20, 3, -1},
      {"a key stops the ellipses, a second ends the words", {{5, 'a'}, {9, 'b'}}, 5, 4, -1},
      {"an extended key's scan code ends the words after one", {{3, kF10}}, 3, 1, -1},
      {"an extended key ending the words leaves its scan code", {{22, kF10}}, 20, 2, scan::kF10},
      {"a tap anywhere is a key", {{4, kPointerKey}, {6, PointerOn(1, 1)}}, 4, 2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessBackend b;  // a fresh one per case: its own tones
    SetBackend(&b);
    ScriptKeys(b, c.keys);
    table.random = Random(99);
    ShowTitle(table.screen, table.random);
    const uint32_t next = table.random.Below(1u << 30);
    EXPECT_EQ(next, Replay(99, c.ellipses, c.words).next);
    EXPECT_EQ(Hz(b), RisingTones(c.ellipses));
    b.SleepMs(50, false);
    EXPECT_EQ(b.Tones().back().length_ms, 0u) << "the tone must stop before the title";
    b.key_source = [](bool) -> std::optional<KeyCode> { return std::nullopt; };
    if (c.left_waiting < 0) {
      EXPECT_FALSE(KeyPressed());
    } else {
      ASSERT_TRUE(KeyPressed());
      EXPECT_EQ(ReadKey(), c.left_waiting);
    }
  }
  SetBackend(&backend);
}

TEST_F(Title, EllipsesInRandomColoursOverTheBlueHatch) {
  ScriptKeys(backend, {{25, ' '}}, 20);
  table.random = Random(5);
  ShowTitle(table.screen, table.random);
  ASSERT_FALSE(snapshot.empty());
  const Draws d = Replay(5, 20, 5);
  auto at = [&](int x, int y) { return int{snapshot[y * kScreenWidth + x]}; };
  for (int k = 1; k <= 15; ++k) {
    EXPECT_EQ(at(320 + 20 * k, 175), d.ellipse_colours[k - 1]) << k;
    EXPECT_EQ(at(320 - 20 * k, 175), d.ellipse_colours[k - 1]) << k;
    EXPECT_EQ(at(320, 175 + 10 * k), d.ellipse_colours[k - 1]) << k;
  }
  bool blue = false, black = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      ASSERT_TRUE(at(x, y) == 0 || at(x, y) == 1) << x << "," << y;
      blue |= at(x, y) == 1;
      black |= at(x, y) == 0;
    }
  }
  EXPECT_TRUE(blue && black);
}

TEST_F(Title, TitleInWhiteGothicThenWords) {
  ScriptKeys(backend, {{21, ' '}}, 21);  // the picture after the title and the first word
  table.random = Random(11);
  ShowTitle(table.screen, table.random);
  ASSERT_FALSE(snapshot.empty());
  const int word_colour = Replay(11, 20, 1).word_colours[0];

  ResetGraphics();
  SetColor(15);
  SetTextStyle(kGothicFont, kHorizDir, 12);
  OutTextXY(140, 90, Cp866("Zemmat"));
  int title = 0, white = 0;
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    if (TheScreen().pixels[i] != 15) continue;
    ++title;
    white += snapshot[i] == 15;
    // Only the word written after the title may cover it.
    ASSERT_TRUE(snapshot[i] == 15 || snapshot[i] == word_colour) << i;
  }
  EXPECT_GT(title, 500);
  EXPECT_GT(white * 10, title * 6);
}

// In English the words that would be Cyrillic are written in Latin letters, from the same
// draws, so the generator leaves the title where it would have left it in Russian.
TEST_F(Title, InEnglishOnlyTheLatinNameFromTheSameDraws) {
  const int words = 40;
  std::vector<uint32_t> next;
  std::vector<Pixels> pictures;
  for (const Language language : {Language::kRussian, Language::kEnglish}) {
    ResetGraphics();
    SetTextLanguage(language);
    ScriptKeys(backend, {{20 + words, ' '}}, 20 + words);
    table.random = Random(8);
    ShowTitle(table.screen, table.random);
    next.push_back(table.random.Below(1u << 30));
    pictures.push_back(snapshot);
  }
  EXPECT_EQ(next[0], next[1]);
  EXPECT_EQ(next[0], Replay(8, 20, words).next);
  EXPECT_FALSE(SamePicture(pictures[0], pictures[1])) << "no Cyrillic word to replace";
  EXPECT_TRUE(MatchesGolden(TheScreen(), "title_en"));
}

TEST_F(Title, NewGameShowsTheBoardWithBothHeads) {
  backend.keys = {' ', ' '};
  NewGame(Game);
  ShowNewGame(table);
  EXPECT_TRUE(MatchesGolden(TheScreen(), "new_game"));
  // The README picture: ZEMMAT_WRITE_DOCS=1 writes docs/board.png from this board.
  if (const char* docs = std::getenv("ZEMMAT_WRITE_DOCS"); docs != nullptr && *docs != '\0') {
    const std::filesystem::path dir = std::filesystem::path(ZEMMAT_SOURCE_DIR) / "docs";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(WritePng(TheScreen(), (dir / "board.png").string()));
  }
}

// The clear palette is colours only: the same board, each colour number in its clear colour,
// the checkers of both sides and the field among them.
TEST_F(Title, NewGameUnderTheClearPalette) {
  backend.keys = {' ', ' '};
  NewGame(Game);
  ShowNewGame(table);
  EXPECT_TRUE(MatchesGolden(TheScreen(), "new_game"));
  const Screen& screen = TheScreen();
  const PaletteColours& clear = Colours(PaletteName::kClear);
  Scaler scaler;
  scaler.SetColours(clear);
  scaler.Resize(kScreenWidth, kScreenHeight, {0, 0, kScreenWidth, kScreenHeight});
  scaler.Scale(screen);
  std::set<uint32_t> shown;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    ASSERT_EQ(scaler.Data()[i], 0xFF000000u | clear[screen.pixels[i]]) << "pixel " << i;
    shown.insert(scaler.Data()[i] & 0xFFFFFF);
  }
  for (const uint32_t colour : {0x7A1E00u, 0xD25A1Eu, 0xE6FFE6u, 0x145A28u, 0x949494u}) {
    EXPECT_TRUE(shown.contains(colour)) << std::hex << colour;
  }
  // The head checkers' centres: the human's dark, the computer's light.
  EXPECT_EQ(clear[screen.At(ColumnX(1, 1), 312)], 0x7A1E00u);
  EXPECT_EQ(clear[screen.At(ColumnX(2, 1), 35)], 0xE6FFE6u);
  // The README picture: ZEMMAT_WRITE_DOCS=1 writes docs/board-clear.png.
  if (const char* docs = std::getenv("ZEMMAT_WRITE_DOCS"); docs != nullptr && *docs != '\0') {
    const std::filesystem::path dir = std::filesystem::path(ZEMMAT_SOURCE_DIR) / "docs";
    EXPECT_TRUE(WritePng(screen, (dir / "board-clear.png").string(), clear));
  }
}

}  // namespace
}  // namespace zm
