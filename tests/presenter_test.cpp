// The presenter's pacing and copies, against a display whose clock moves only when told.
#include "host/presenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace zm {
namespace {

class FakeDisplay : public Presenter::Output {
 public:
  uint64_t now = 1000;
  uint64_t scale_ms = 0;  // how long each copy takes on the clock
  int w = 800, h = 600;
  std::vector<uint64_t> paced_until;
  std::vector<Damage> copies;

  uint64_t Now() override { return now; }
  void PaceUntil(uint64_t ms) override {
    paced_until.push_back(ms);
    if (now < ms) now = ms;
  }
  void Size(int& width, int& height) override {
    width = w;
    height = h;
  }
  void Copy(const Scaler& picture, Damage damage) override {
    EXPECT_EQ(picture.Width(), w);
    EXPECT_EQ(picture.Height(), h);
    copies.push_back(damage);
    now += scale_ms;
  }
};

Screen Filled(uint8_t colour) {
  Screen s;
  s.pixels.fill(colour);
  return s;
}

TEST(Presenter, AtMostOnePictureAFrameCountedFromTheFramesStarts) {
  FakeDisplay display;
  Presenter presenter(display);
  display.scale_ms = 5;
  presenter.Present(Filled(1));  // the first picture never waits
  EXPECT_TRUE(display.paced_until.empty());
  presenter.Present(Filled(2));  // 5 ms later: held back to 16 ms after the first began
  ASSERT_EQ(display.paced_until.size(), 1u);
  EXPECT_EQ(display.paced_until[0], 1000 + Presenter::kFrameMs);
  // A present a whole frame after the last one began goes at once, although the copy of the
  // last one took part of that frame.
  display.now = 1016 + Presenter::kFrameMs;
  presenter.Present(Filled(3));
  EXPECT_EQ(display.paced_until.size(), 1u);
  EXPECT_EQ(display.copies.size(), 3u);
}

TEST(Presenter, ADelayRightAfterAPresentCountsFromWhereThePresentBegan) {
  FakeDisplay display;
  Presenter presenter(display);
  EXPECT_EQ(presenter.DelayStart(false), 1000u);
  EXPECT_EQ(presenter.DelayStart(true), 1000u);  // nothing shown yet: now
  display.scale_ms = 7;
  display.now = 2000;
  presenter.Present(Filled(4));
  EXPECT_EQ(display.now, 2007u);
  EXPECT_EQ(presenter.DelayStart(true), 2000u);
  EXPECT_EQ(presenter.DelayStart(false), 2007u);  // another call came between
}

TEST(Presenter, CopiesOnlyWhatChangedAndAllOfItWhenTheDisplayDid) {
  FakeDisplay display;
  Presenter presenter(display);
  Screen s = Filled(1);
  presenter.Present(s);
  ASSERT_EQ(display.copies.size(), 1u);
  EXPECT_EQ(display.copies[0], (Damage{0, 0, 800, 600}));  // the letterbox too
  display.now += 100;
  presenter.Present(s);  // the same picture: nothing to copy
  EXPECT_EQ(display.copies.size(), 1u);
  s.pixels[175 * kScreenWidth + 320] = 14;
  display.now += 100;
  presenter.Present(s);
  ASSERT_EQ(display.copies.size(), 2u);
  const Damage d = display.copies[1];
  EXPECT_LT(d.w * d.h, 800 * 600 / 100);
  EXPECT_TRUE(d.x <= 400 && d.x + d.w > 400 && d.y <= 300 && d.y + d.h > 300)
      << d.x << "," << d.y << " " << d.w << "x" << d.h;
  presenter.Repaint(false);  // nothing new
  EXPECT_EQ(display.copies.size(), 2u);
  presenter.Repaint(true);  // uncovered: all of it
  EXPECT_EQ(display.copies.back(), (Damage{0, 0, 800, 600}));
  display.w = 1024;
  display.h = 768;
  presenter.Repaint(false);  // resized: all of it, at the new size
  EXPECT_EQ(display.copies.back(), (Damage{0, 0, 1024, 768}));
  display.w = display.h = 0;  // nowhere to paint: no copy, the screen still kept
  presenter.Repaint(true);
  EXPECT_EQ(display.copies.size(), 4u);
  display.w = 640;
  display.h = 480;
  presenter.Repaint(false);
  EXPECT_EQ(display.copies.back(), (Damage{0, 0, 640, 480}));
  EXPECT_EQ(presenter.Picture().Pixels()[240 * 640 + 320], 0xFF000000u | kPalette[14]);
}

}  // namespace
}  // namespace zm
