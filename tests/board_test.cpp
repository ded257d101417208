// The empty board: background, field and frame, the point arcs touching the board edges, the
// red point numbers and the centre line.
#include <gtest/gtest.h>

#include <string>

#include "support/board_fixture.h"

namespace zm {
namespace {

using Board = BoardTest;

TEST_F(Board, FieldFrameAndBackground) {
  EXPECT_EQ(Px(0, 0), 3);
  EXPECT_EQ(Px(639, 349), 3);
  EXPECT_EQ(Px(600, 175), 3);
  for (const auto& [x, y] : {std::pair{30, 20},
                             {485, 20},
                             {30, 330},
                             {485, 330},
                             {30, 175},
                             {485, 175},
                             {150, 20},
                             {400, 330}}) {
    EXPECT_EQ(Px(x, y), 1) << x << "," << y;
  }
  EXPECT_EQ(Px(29, 175), 3);
  EXPECT_EQ(Px(486, 175), 3);
  EXPECT_EQ(Px(31, 175), 7);
  EXPECT_EQ(Px(484, 175), 7);
  EXPECT_EQ(Px(150, 175), 7);
  EXPECT_EQ(Px(150, 19), 3);
  EXPECT_EQ(Px(150, 331), 3);
}

TEST_F(Board, ArcsTouchTheBoardEdges) {
  for (int s = 1; s <= 12; ++s) {
    const int x = 35 * s + 30;
    SCOPED_TRACE("slot " + std::to_string(s));
    // Bottom row: a cup whose lowest point lies on the frame, not inside it and not beyond.
    EXPECT_EQ(Px(x - 17, 317), 1);
    EXPECT_EQ(Px(x + 17, 317), 1);
    EXPECT_EQ(Px(x, 329), 7);
    EXPECT_EQ(Px(x, 310), 7);
    for (int y = 331; y <= 334; ++y) EXPECT_NE(Px(x, y), 1) << y;
    // Top row: the mirror image against the top edge.
    EXPECT_EQ(Px(x - 17, 33), 1);
    EXPECT_EQ(Px(x + 17, 33), 1);
    EXPECT_EQ(Px(x, 21), 7);
    EXPECT_EQ(Px(x, 40), 7);
    EXPECT_EQ(Px(x, 19), 3);
  }
}

TEST_F(Board, NumbersRunOneToSixAlongEachQuarter) {
  const Pixels board = Shot();
  const char bottom[] = "123456123456";
  const char top[] = "654321654321";
  for (int s = 1; s <= 12; ++s) {
    const int x = 35 * s + 26;
    for (const auto& [y, digit] : {std::pair{331, bottom[s - 1]}, {11, top[s - 1]}}) {
      // The glyph as the font draws it on its own, red on cyan.
      ResetGraphics();
      SetFillStyle(kSolidFill, 3);
      Bar(0, 0, 7, 7);
      SetColor(4);
      SetTextStyle(kDefaultFont, kHorizDir, 1);
      OutTextXY(0, 0, std::string(1, digit));
      int red = 0;
      for (int dy = 0; dy < 8; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
          ASSERT_EQ(board[(y + dy) * kScreenWidth + x + dx], Px(dx, dy))
              << "slot " << s << " digit " << digit << " at +" << dx << ",+" << dy;
          red += Px(dx, dy) == 4;
        }
      }
      EXPECT_GT(red, 0);
    }
  }
}

TEST_F(Board, CentreLineSplitsBothRows) {
  for (const int y : {20, 100, 175, 250, 330}) {
    EXPECT_EQ(Px(256, y), y == 20 || y == 330 ? 1 : 7) << y;
    for (int x = 257; x <= 259; ++x) EXPECT_EQ(Px(x, y), 1) << x << "," << y;
    EXPECT_EQ(Px(260, y), y == 20 || y == 330 ? 1 : 7) << y;
  }
}

}  // namespace
}  // namespace zm
