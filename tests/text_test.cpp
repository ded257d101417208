#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/graph.h"

namespace zm {
namespace {

// The 8 x 8 glyphs read straight from the vendored file, to check the embedded copy against.
const std::vector<uint8_t>& PsfFile() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in(ZEMMAT_SOURCE_DIR "/assets/fonts/alt-8x8.psf", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

bool Dot(unsigned char c, int row, int col) {
  return PsfFile().at(4 + c * 8 + row) & (0x80 >> col);
}

struct Box {
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  int count = 0;
};

Box InkOf(int colour) {
  Box b;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (TheScreen().At(x, y) != colour) continue;
      b.x1 = std::min(b.x1, x);
      b.y1 = std::min(b.y1, y);
      b.x2 = std::max(b.x2, x);
      b.y2 = std::max(b.y2, y);
      ++b.count;
    }
  }
  return b;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override { ResetGraphics(); }
};

constexpr int kInk = 12;
constexpr int kPaper = 3;

struct BitmapCase {
  const char* name;
  std::string text;
  int x, y, direction, size;
};

// Every pixel of the screen: the glyph dots magnified into size x size blocks in the ink
// colour, everything else left as it was. Vertical text is the horizontal picture turned a
// quarter turn counter-clockwise inside the box whose top-left corner is (x, y).
TEST_F(Text, BitmapFontMatchesTheGlyphBitsAndLeavesTheBackground) {
  const std::vector<BitmapCase> cases = {
      {"latin_and_cyrillic_size1", "F\x86", 100, 50, kHorizDir, 1},
      {"latin_and_cyrillic_size2", "F\x86", 100, 50, kHorizDir, 2},
      {"vertical_size1", "L\x86", 200, 100, kVertDir, 1},
      {"vertical_size2", "L\x86", 200, 100, kVertDir, 2},
      {"clipped_top_left", "F\x86", -5, -3, kHorizDir, 1},
      {"clipped_bottom_right", "FL", 630, 340, kHorizDir, 3},
      {"vertical_clipped_bottom_left", "FLF", -4, 330, kVertDir, 2},
      {"vertical_clipped_top_right", "FLF", 635, -20, kVertDir, 2},
      {"wholly_off_screen", "FL", 700, 10, kHorizDir, 10},
      {"size_10_past_the_right_edge", "\x86\x86\x86\x86\x86\x86\x86\x86", 600, 300, kHorizDir, 10},
  };
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGraphics();
    SetFillStyle(kSolidFill, kPaper);
    Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    std::vector<uint8_t> want(kScreenWidth * kScreenHeight, kPaper);
    bool any = false;
    const int cell = 8 * c.size;
    const int length = static_cast<int>(c.text.size()) * cell;
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      for (int u = 0; u < cell; ++u) {
        for (int v = 0; v < cell; ++v) {
          if (!Dot(static_cast<unsigned char>(c.text[i]), v / c.size, u / c.size)) continue;
          const int tu = static_cast<int>(i) * cell + u;
          const int x = c.direction == kVertDir ? c.x + v : c.x + tu;
          const int y = c.direction == kVertDir ? c.y + length - 1 - tu : c.y + v;
          if (!Screen::Inside(x, y)) continue;
          want[y * kScreenWidth + x] = kInk;
          any = true;
        }
      }
    }
    SetColor(kInk);
    SetTextStyle(kDefaultFont, c.direction, c.size);
    const uint64_t before = TheScreen().version;
    OutTextXY(c.x, c.y, c.text);
    EXPECT_EQ(TheScreen().version, before + (any ? 1 : 0));
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (TheScreen().At(x, y) != want[y * kScreenWidth + x] && ++wrong <= 3) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{TheScreen().At(x, y)};
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The turn by hand, so the sense of rotation does not rest on the formula above: an upright
// "L" read upwards has its stem along the bottom and its foot along the right.
TEST_F(Text, VerticalTextTurnsCounterClockwise) {
  SetColor(kInk);
  SetTextStyle(kDefaultFont, kVertDir, 1);
  OutTextXY(10, 20, "L");
  EXPECT_EQ(TheScreen().At(10, 27), kInk);  // top-left dot of the stem's serif
  EXPECT_EQ(TheScreen().At(13, 26), kInk);  // the stem
  EXPECT_EQ(TheScreen().At(16, 21), kInk);  // the right end of the foot
  EXPECT_EQ(TheScreen().At(10, 21), 0);     // the empty top right of the glyph
  EXPECT_EQ(TheScreen().At(13, 23), 0);
}

TEST(Fonts, EmbeddedBitmapFontIsTheVendoredFile) {
  const auto glyphs = fonts::Bitmap8x8();
  ASSERT_EQ(glyphs.size(), 2048u);
  EXPECT_TRUE(std::equal(glyphs.begin(), glyphs.end(), PsfFile().begin() + 4));
}

TEST(Fonts, RejectsDataThatIsNotAn8x8Psf) {
  std::vector<uint8_t> good(4 + 2048, 0);
  good[0] = 0x36, good[1] = 0x04, good[3] = 8;
  EXPECT_EQ(fonts::ParsePsf8x8(good).size(), 2048u);
  auto bad_magic = good;
  bad_magic[1] = 0x05;
  auto tall = good;
  tall[3] = 16;
  const std::vector<uint8_t> short_data(good.begin(), good.end() - 1);
  for (const auto& data : {bad_magic, tall, short_data}) {
    EXPECT_TRUE(fonts::ParsePsf8x8(data).empty());
  }
}

TEST(Fonts, ParsesHersheyGlyphsAcrossLinesAndStopsAtAMalformedOne) {
  // Space; "!" with a stroke, a lifted pen, a lone dot, continued on a second line; then a
  // glyph whose count runs past the end of the data.
  const std::string jhf =
      "12345  1JZ\n"
      "12345  5MWRFRT R\n"
      "RX\n"
      "12345 40H\\RF\n";
  const fonts::StrokeFont font = fonts::ParseJhf(jhf);
  const fonts::StrokeGlyph& space = font.glyphs[0];
  EXPECT_EQ(space.right - space.left, 16);
  EXPECT_EQ(space.count, 0u);
  const fonts::StrokeGlyph& bang = font.glyphs[1];
  EXPECT_EQ(bang.left, -5);
  EXPECT_EQ(bang.right, 5);
  ASSERT_EQ(bang.count, 2u);
  const fonts::Stroke& line = font.strokes[bang.first];
  EXPECT_EQ((std::array{line.x1, line.y1, line.x2, line.y2}),
            (std::array<int8_t, 4>{0, -12, 0, 2}));
  const fonts::Stroke& dot = font.strokes[bang.first + 1];
  EXPECT_EQ((std::array{dot.x1, dot.y1, dot.x2, dot.y2}), (std::array<int8_t, 4>{0, 6, 0, 6}));
  for (std::size_t i = 2; i < font.glyphs.size(); ++i) EXPECT_EQ(font.glyphs[i].count, 0u);
}

TEST_F(Text, TriplexDigitsFitTheDieBox) {
  for (char digit = '1'; digit <= '6'; ++digit) {
    SCOPED_TRACE(digit);
    ResetGraphics();
    SetColor(14);
    SetTextStyle(kTriplexFont, kHorizDir, 1);
    OutTextXY(530, 83, std::string(1, digit));
    const Box ink = InkOf(14);
    EXPECT_GT(ink.count, 20);
    EXPECT_GE(ink.x1, 530);
    EXPECT_LE(ink.x2, 550);
    EXPECT_GE(ink.y1, 83);
    EXPECT_LE(ink.y2, 105);
    EXPECT_GE(ink.y2 - ink.y1, 15);  // a digit, not a speck
  }
}

TEST_F(Text, GothicTitleIsLargeAndStaysOnTheScreen) {
  SetColor(15);
  SetTextStyle(kGothicFont, kHorizDir, 12);
  OutTextXY(140, 90, "Zemmat");
  const Box ink = InkOf(15);
  EXPECT_GE(ink.x1, 140);
  EXPECT_GT(ink.x2 - ink.x1, 300);
  EXPECT_GT(ink.y2 - ink.y1, 60);
  // Clipped text would touch the screen's edge.
  EXPECT_LT(ink.x2, kScreenWidth - 1);
  EXPECT_LT(ink.y2, kScreenHeight - 1);
}

TEST_F(Text, StrokedTextTurnsLikeTheBitmapFont) {
  // The "7" has its bar along the top; turned, the bar runs down the left edge of its box.
  SetColor(14);
  SetTextStyle(kTriplexFont, kVertDir, 1);
  OutTextXY(100, 100, "7");
  const Box ink = InkOf(14);
  EXPECT_EQ(ink.x1, 100);
  EXPECT_LE(ink.x2, 121);
  EXPECT_GE(ink.y1, 100);
  EXPECT_LE(ink.y2, 119);
  int bar_rows = 0;
  for (int y = 100; y < 120; ++y) {
    bool row = false;
    for (int x = 100; x < 105; ++x) row = row || TheScreen().At(x, y) == 14;
    bar_rows += row;
  }
  EXPECT_GE(bar_rows, 12);
}

TEST_F(Text, StrokedFontsSkipBytesTheyHaveNoGlyphFor) {
  SetColor(14);
  SetTextStyle(kTriplexFont, kHorizDir, 2);
  OutTextXY(50, 50, " 1");
  const Screen with_space = TheScreen();
  ResetGraphics();
  SetColor(14);
  SetTextStyle(kTriplexFont, kHorizDir, 2);
  OutTextXY(50, 50,
            "\x86"
            "1");
  EXPECT_TRUE(TheScreen().pixels == with_space.pixels);
}

}  // namespace
}  // namespace zm
