// The scaler on plain arrays: where the picture sits, how it is scaled, and what a change costs.
#include "host/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/scale.h"

namespace zm {
namespace {

// A screen with something at every scale: 16 colour stripes, a one-pixel checkerboard corner
// and single-pixel lines, so a wrong tap or a shifted row shows.
Screen TestScreen() {
  Screen s;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      uint8_t c = static_cast<uint8_t>(x / 40);
      if (x < 32 && y < 32) c = ((x + y) & 1) ? 15 : 0;
      if (y == 200 || x == 333) c = 14;
      s.pixels[y * kScreenWidth + x] = c;
    }
  }
  return s;
}

uint32_t Argb(uint8_t colour) { return 0xFF000000u | kPalette[colour]; }

TEST(Scaler, PictureIsFourByThreeCentredInAnyWindow) {
  struct Case {
    int w, h;
    PictureRect rect;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},        // exactly 4:3
      {900, 600, {50, 0, 800, 600}},       // wide: bars left and right
      {800, 900, {0, 150, 800, 600}},      // tall: bars above and below
      {1921, 1080, {240, 0, 1440, 1080}},  // odd margin: the extra column goes right
      {641, 481, {0, 0, 641, 481}},        // 641 * 3 / 4 = 480.75 rounds up to 481
      {3840, 2160, {480, 0, 2880, 2160}},  // 4K
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureRectIn(c.w, c.h), c.rect) << c.w << "x" << c.h;
    const PictureRect r = PictureRectIn(c.w, c.h);
    EXPECT_NEAR(double(r.w) / r.h, 4.0 / 3.0, 2.0 / r.h) << c.w << "x" << c.h;
  }
}

TEST(Scaler, IntegerMultipleIsExactlyNearestNeighbour) {
  const Screen s = TestScreen();
  for (auto [fx, fy] : {std::pair{1, 1}, {2, 3}, {3, 2}}) {
    const int w = kScreenWidth * fx, h = kScreenHeight * fy;
    const std::vector<uint32_t> out = ScalePicture(s, w, h);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) wrong += out[y * w + x] != Argb(s.At(x / fx, y / fy));
    }
    EXPECT_EQ(wrong, 0) << fx << "x" << fy;
  }
}

TEST(Scaler, SmallWindowsAverageDown) {
  // A one-pixel black and white checkerboard halved in both directions is an even grey
  // everywhere: the weights of every output pixel add up to exactly one.
  Screen s;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) s.pixels[y * kScreenWidth + x] = (x + y) & 1 ? 15 : 0;
  }
  const std::vector<uint32_t> out = ScalePicture(s, 320, 175);
  for (uint32_t p : out) ASSERT_EQ(p, 0xFF808080u);
}

TEST(Scaler, SmoothStepKeepsUniformColoursAndAveragesEdges) {
  Screen s;
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = 0; y < kScreenHeight; ++y) s.pixels[y * kScreenWidth + x] = x < 320 ? 0 : 15;
  }
  const int w = 1000;  // factor 1, then 1.5625: output pixel 500 straddles the edge at 320
  const std::vector<uint32_t> out = ScalePicture(s, w, 10);
  EXPECT_EQ(out[0], Argb(0));
  EXPECT_EQ(out[w - 1], Argb(15));
  const uint32_t edge = out[499];   // covers source [319.36, 320.0): all black
  const uint32_t mixed = out[500];  // covers source [320.0, 320.64): all white
  EXPECT_EQ(edge, Argb(0));
  EXPECT_EQ(mixed, Argb(15));
  // A size that puts the edge mid-pixel gives a grey of the right weight.
  const std::vector<uint32_t> odd = ScalePicture(s, 999, 10);
  const int straddling = 499;  // [319.68, 320.32): half and half
  const int grey = static_cast<int>(odd[straddling] & 0xFF);
  EXPECT_NEAR(grey, 128, 2);
}

TEST(Scaler, WindowIsBlackAroundThePicture) {
  Screen s;
  s.pixels.fill(7);
  const int w = 900, h = 600;
  const std::vector<uint32_t> out = ScaleToWindow(s, w, h);
  const PictureRect r = PictureRectIn(w, h);
  for (int y = 0; y < h; y += 7) {
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      ASSERT_EQ(out[y * w + x], inside ? Argb(7) : Argb(0)) << x << "," << y;
    }
  }
  EXPECT_TRUE(ScaleToWindow(s, 0, 0).empty());
  EXPECT_EQ(ScaleToWindow(s, 1, 1).size(), 1u);  // a tiny window still gets a pixel
}

TEST(Scaler, PartialUpdateMatchesAFreshScale) {
  // After a small change only part of the window is redone; the window must still be exactly
  // what scaling the new screen from scratch gives, and the damage must cover every changed
  // pixel.
  Screen s = TestScreen();
  Scaler scaler;
  scaler.Resize(1000, 700);
  EXPECT_EQ(scaler.Scale(s), (Damage{0, 0, 1000, 700}));  // first time: letterbox included
  EXPECT_TRUE(scaler.Scale(s).Empty());                   // nothing changed
  for (int y = 120; y <= 123; ++y) s.pixels[y * kScreenWidth + 500] = 13;
  const Damage damage = scaler.Scale(s);
  const std::vector<uint32_t> fresh = ScaleToWindow(s, 1000, 700);
  EXPECT_EQ(scaler.Pixels(), fresh);
  const std::vector<uint32_t> before = ScaleToWindow(TestScreen(), 1000, 700);
  for (int y = 0; y < 700; ++y) {
    for (int x = 0; x < 1000; ++x) {
      if (fresh[y * 1000 + x] == before[y * 1000 + x]) continue;
      EXPECT_TRUE(y >= damage.y && y < damage.y + damage.h && x >= damage.x &&
                  x < damage.x + damage.w)
          << x << "," << y;
    }
  }
  EXPECT_LT(damage.h, 20);
}

TEST(Scaler, SmallChangesRedoOnlyTheirRectangle) {
  // Changes one after another on the same scaler: after each, the window is exactly a fresh
  // scale of the new screen, every pixel that changed lies in the damage, and a change in the
  // middle damages a rectangle narrower and lower than the picture. Sizes with integer and
  // other factors, shrunk, and letterboxed both ways.
  struct Change {
    const char* what;
    int x0, y0, x1, y1;  // inclusive
    bool small;
  } changes[] = {
      {"a word in the middle", 300, 160, 347, 167, true},
      {"the top left pixel", 0, 0, 0, 0, false},
      {"the bottom right pixel", 639, 349, 639, 349, false},
      {"two spots far apart", 20, 300, 21, 300, false},  // with (600, 40) below
      {"a one-pixel line on a row seam", 100, 175, 500, 175, false},
  };
  const std::pair<int, int> sizes[] = {{800, 600}, {1280, 700}, {1921, 1080}, {700, 900},
                                       {640, 350}, {320, 240},  {97, 61}};
  for (auto [w, h] : sizes) {
    Screen s = TestScreen();
    Scaler scaler;
    scaler.Resize(w, h);
    scaler.Scale(s);
    for (const Change& c : changes) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << ", " << c.what);
      for (int y = c.y0; y <= c.y1; ++y) {
        for (int x = c.x0; x <= c.x1; ++x) s.pixels[y * kScreenWidth + x] ^= 5;
      }
      if (c.x0 == 20) s.pixels[40 * kScreenWidth + 600] ^= 5;
      const std::vector<uint32_t> before = scaler.Pixels();
      const Damage d = scaler.Scale(s);
      ASSERT_EQ(scaler.Pixels(), ScaleToWindow(s, w, h));
      int outside = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const bool inside = x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h;
          outside += !inside && scaler.Pixels()[y * w + x] != before[y * w + x];
        }
      }
      EXPECT_EQ(outside, 0);
      const PictureRect r = PictureRectIn(w, h);
      EXPECT_TRUE(d.x >= r.x && d.y >= r.y && d.x + d.w <= r.x + r.w && d.y + d.h <= r.y + r.h);
      if (c.small && w >= kScreenWidth) {
        EXPECT_LT(d.w, r.w / 4);
        EXPECT_LT(d.h, r.h / 8);
      }
    }
  }
}

TEST(Scaler, DrawsOnACanvasAsInItsOwnMemory) {
  // The window in memory the display reads (the X server's shared image): the same pixels as a
  // fresh scale after each change, none written past the window's end, none kept beside it.
  const int w = 1000, h = 700;
  std::vector<uint32_t> canvas(w * h + 16, 0x12345678u);
  Screen s = TestScreen();
  Scaler scaler;
  scaler.Resize(w, h, PictureRectIn(w, h), canvas.data());
  EXPECT_EQ(scaler.Data(), canvas.data());
  EXPECT_TRUE(scaler.Pixels().empty());
  for (int change = 0; change < 3; ++change) {
    if (change > 0) s.pixels[(100 + 50 * change) * kScreenWidth + 300] ^= 5;
    scaler.Scale(s);
    const std::vector<uint32_t> fresh = ScaleToWindow(s, w, h);
    ASSERT_TRUE(std::equal(fresh.begin(), fresh.end(), canvas.begin())) << change;
    EXPECT_TRUE(std::all_of(canvas.begin() + w * h, canvas.end(),
                            [](uint32_t p) { return p == 0x12345678u; }));
  }
}

TEST(Scaler, ShrinkingGivesMemoryBack) {
  // A window made very large and then small again keeps no more than the small size needs.
  Scaler small;
  small.Resize(800, 600);
  small.Scale(TestScreen());
  Scaler scaler;
  scaler.Resize(4000, 3000);
  scaler.Scale(TestScreen());
  EXPECT_GE(scaler.Pixels().capacity(), size_t{4000} * 3000);
  scaler.Resize(800, 600);
  scaler.Scale(TestScreen());
  EXPECT_LE(scaler.Pixels().capacity(), small.Pixels().capacity());
  EXPECT_EQ(scaler.Pixels(), small.Pixels());
  scaler.Resize(0, 0);
  EXPECT_EQ(scaler.Pixels().capacity(), 0u);
}

}  // namespace
}  // namespace zm
