// Where a press of the pointer falls: a point of the board, or nowhere, from a point of the
// screen and from a pixel of a window or canvas of any size and pixel density.
#include "host/pointer.h"

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace zm {
namespace {

TEST(Pointer, AScreenPointNamesThePointWhoseColumnAndHalfItIsIn) {
  const struct {
    int x, y;
    KeyCode key;
    const char* what;
  } cases[] = {
      {65, 312, PointerOn(1, 1), "the head's bottom checker"},
      {48, 176, PointerOn(1, 1), "the top left corner of the column"},
      {82, 349, PointerOn(1, 1), "the bottom right corner, below the strip"},
      {83, 250, PointerOn(1, 2), "the next column"},
      {450, 342, PointerOn(1, 12), "the strip of the last column"},
      {257, 200, PointerOn(1, 6), "the centre line, left of it"},
      {258, 200, PointerOn(1, 7), "the centre line, right of it"},
      {65, 175, PointerOn(2, 12), "the middle of the field belongs to the top row"},
      {450, 7, PointerOn(2, 1), "the computer's head, in its strip"},
      {467, 0, PointerOn(2, 1), "the top right corner"},
      {47, 250, kPointerKey, "the frame left of the first column"},
      {468, 100, kPointerKey, "the frame right of the last column"},
      {560, 262, kPointerKey, "the human's dice"},
      {639, 349, kPointerKey, "the screen's corner"},
      {-1, 200, kPointerKey, "left of the screen"},
      {100, 350, kPointerKey, "below the screen"},
  };
  for (const auto& c : cases) EXPECT_EQ(PointerKeyAt(c.x, c.y), c.key) << c.what;
}

TEST(Pointer, AWindowPixelFindsTheScreenPointThroughThePicturesPlace) {
  // Letterboxed both ways, a picture of the screen's own size, and the same windows at the
  // pixel densities of a HiDPI display (2 and 3 device pixels per unit).
  const int sizes[][2] = {{640, 480}, {800, 600}, {1000, 480}, {500, 900}, {1366, 768}};
  for (int scale = 1; scale <= 3; ++scale) {
    for (const auto& [units_w, units_h] : sizes) {
      const int w = units_w * scale, h = units_h * scale;
      SCOPED_TRACE(::testing::Message() << w << " x " << h);
      const PictureRect r = PictureRectIn(w, h);
      // The centre of every 7th screen pixel, in window pixels, gives that pixel's point.
      for (int y = 0; y < kScreenHeight; y += 7) {
        for (int x = 0; x < kScreenWidth; x += 7) {
          const double wx = r.x + (x + 0.5) * r.w / kScreenWidth;
          const double wy = r.y + (y + 0.5) * r.h / kScreenHeight;
          ASSERT_EQ(PointerKeyAt(r, wx, wy), PointerKeyAt(x, y)) << x << "," << y;
        }
      }
      // The letterbox is no point, next to the picture's edge as well.
      EXPECT_EQ(PointerKeyAt(r, r.x - 0.5, r.y + r.h - 1), kPointerKey);
      EXPECT_EQ(PointerKeyAt(r, r.x + r.w / 2, r.y + r.h + 0.5), kPointerKey);
      EXPECT_EQ(PointerKeyAt(r, r.x + r.w / 2, r.y - 0.5), kPointerKey);
    }
  }
  EXPECT_EQ(PointerKeyAt(PictureRectIn(0, 0), 0, 0), kPointerKey);
}

}  // namespace
}  // namespace zm
