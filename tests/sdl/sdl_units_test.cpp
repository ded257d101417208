// The SDL backend's parts that need no window: the scaler, the key table and the tone maker.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/key_table.h"
#include "host/scaler.h"
#include "host/sdl/tone_generator.h"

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

TEST(Scaler, ShrinkingGivesMemoryBack) {
  // A window made very large and then small again keeps no more than the small size needs.
  Scaler small;
  small.Resize(800, 600);
  small.Scale(TestScreen());
  Scaler scaler;
  scaler.Resize(4000, 3000);
  scaler.Scale(TestScreen());
  EXPECT_GT(scaler.BytesHeld(), size_t{4000} * 3000 * 4);
  scaler.Resize(800, 600);
  scaler.Scale(TestScreen());
  EXPECT_LE(scaler.BytesHeld(), small.BytesHeld());
  EXPECT_EQ(scaler.Pixels(), small.Pixels());
  scaler.Resize(0, 0);
  EXPECT_LT(scaler.BytesHeld(), size_t{64});
}

// Every key the game reads, by the scancode of the key, with Num Lock off.
TEST(KeyTable, EveryKeyTheGameReadsIsMapped) {
  const KeyModifiers none;
  struct Case {
    SDL_Scancode key;
    KeyCode code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 27},
      {SDL_SCANCODE_TAB, 9},
      {SDL_SCANCODE_SPACE, 32},
      {SDL_SCANCODE_RETURN, 13},
      {SDL_SCANCODE_KP_ENTER, 13},
      {SDL_SCANCODE_BACKSPACE, 8},
      {SDL_SCANCODE_F1, kExtendedKey | 59},
      {SDL_SCANCODE_F9, kExtendedKey | 67},
      {SDL_SCANCODE_F10, kExtendedKey | 68},
      {SDL_SCANCODE_UP, kExtendedKey | 72},
      {SDL_SCANCODE_DOWN, kExtendedKey | 80},
      {SDL_SCANCODE_LEFT, kExtendedKey | 75},
      {SDL_SCANCODE_RIGHT, kExtendedKey | 77},
      {SDL_SCANCODE_HOME, kExtendedKey | 71},
      {SDL_SCANCODE_END, kExtendedKey | 79},
      {SDL_SCANCODE_PAGEUP, kExtendedKey | 73},
      {SDL_SCANCODE_PAGEDOWN, kExtendedKey | 81},
      {SDL_SCANCODE_INSERT, kExtendedKey | 82},
      {SDL_SCANCODE_DELETE, kExtendedKey | 83},
      {SDL_SCANCODE_KP_8, kExtendedKey | 72},
      {SDL_SCANCODE_KP_2, kExtendedKey | 80},
      {SDL_SCANCODE_KP_4, kExtendedKey | 75},
      {SDL_SCANCODE_KP_6, kExtendedKey | 77},
      {SDL_SCANCODE_KP_7, kExtendedKey | 71},
      {SDL_SCANCODE_KP_1, kExtendedKey | 79},
      {SDL_SCANCODE_KP_5, kExtendedKey | 76},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateKey(c.key, none), c.code) << SDL_GetScancodeName(c.key);
  }
  for (int f = 0; f < 10; ++f) {
    EXPECT_EQ(TranslateKey(SDL_SCANCODE_F1 + f, none), kExtendedKey | (59 + f));
  }
}

TEST(KeyTable, PrintableKeysFollowShiftCapsLockAndNumLock) {
  KeyModifiers shift, caps, num, num_shift;
  shift.shift = true;
  caps.caps_lock = true;
  num.num_lock = true;
  num_shift.num_lock = num_shift.shift = true;
  const KeyModifiers none;
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_A, none), 'a');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_Z, shift), 'Z');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_Q, caps), 'Q');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_Q, KeyModifiers{true, true, false}), 'q');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_1, none), '1');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_1, shift), '!');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_1, caps), '1');  // Caps Lock leaves digits alone
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_SLASH, shift), '?');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_8, num), '8');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_8, num_shift), kExtendedKey | 72);
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_PERIOD, num), '.');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_ENTER, num), 13);
  // Keys the old keyboard had no code for give nothing.
  for (SDL_Scancode k : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_F11,
                         SDL_SCANCODE_LGUI, SDL_SCANCODE_UNKNOWN}) {
    EXPECT_EQ(TranslateKey(k, none), 0) << SDL_GetScancodeName(k);
  }
}

// The tone maker, run by a fake audio thread asking for 512-sample buffers exactly on time.
class ToneTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 48000;
  static constexpr int kBuffer = 512;
  static constexpr int64_t kLatencyUs = 15'000;
  ToneGenerator gen{kRate, kLatencyUs};
  std::vector<int16_t> samples;
  int64_t clock_us = 1'000'000;

  // Runs the fake device from the current clock for `ms`, pushing `changes` (at ms offsets
  // from the start) as the program would, between buffers.
  void Run(int ms, std::vector<std::pair<int, uint32_t>> changes) {
    const int64_t start = clock_us;
    size_t next = 0;
    const int64_t end = start + int64_t{ms} * 1000;
    const int64_t step = int64_t{kBuffer} * 1'000'000 / kRate;
    for (int64_t t = start; t < end; t += step) {
      // Changes stamped before this buffer is asked for are already queued.
      while (next < changes.size() && start + changes[next].first * 1000 <= t) {
        gen.Push(start + changes[next].first * 1000, changes[next].second);
        ++next;
      }
      std::vector<int16_t> buf(kBuffer);
      gen.Fill(buf.data(), kBuffer, t);
      samples.insert(samples.end(), buf.begin(), buf.end());
    }
  }
  // Samples between the first and last non-zero sample.
  std::pair<size_t, size_t> SoundingSpan() const {
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      if (samples[i] != 0) {
        first = std::min(first, i);
        last = i;
      }
    }
    return {first, last};
  }
};

TEST_F(ToneTest, ToneLengthFollowsTimeStampsNotBuffers) {
  // 100 ms of 500 Hz starting 3 ms into a buffer: the length must be 100 ms to the sample, give
  // or take the fade-out, even though neither end falls on a buffer boundary.
  Run(400, {{3, 500}, {103, 0}});
  const auto [first, last] = SoundingSpan();
  const double length_ms = (last - first + 1) * 1000.0 / kRate;
  EXPECT_NEAR(length_ms, 100.0 + 1.5, 0.2);  // plus the 1.5 ms fade-out
  // It starts one latency after it was asked for.
  EXPECT_NEAR(first * 1000.0 / kRate, 3.0 + kLatencyUs / 1000.0, 0.1);
}

TEST_F(ToneTest, SquareWaveAtAQuarterOfFullScaleWithoutClicks) {
  Run(300, {{0, 1000}, {100, 0}});
  const auto [first, last] = SoundingSpan();
  int peak = 0, max_step = 0;
  for (size_t i = first; i <= last + 1; ++i) {
    peak = std::max(peak, std::abs(int{samples[i]}));
  }
  EXPECT_EQ(peak, ToneGenerator::kAmplitude);
  // The fade: the first samples climb gradually from silence, the last ones fall to it.
  for (size_t i = first - 1; i < first + 20; ++i) {
    max_step = std::max(max_step, std::abs(samples[i + 1] - samples[i]));
  }
  EXPECT_LT(max_step, ToneGenerator::kAmplitude / 10);
  EXPECT_LT(std::abs(int{samples[last]}), ToneGenerator::kAmplitude / 10);
  // 1000 Hz at 48 kHz: 48 samples per period, so sign changes every 24 samples mid-tone.
  const size_t mid = first + 2400;
  int flips = 0;
  for (size_t i = mid; i < mid + 480; ++i) flips += (samples[i] > 0) != (samples[i + 1] > 0);
  EXPECT_EQ(flips, 20);
}

TEST_F(ToneTest, FrequencyChangeKeepsThePhase) {
  // 800 -> 1200 Hz without silence between: no fade and no restarted half-wave at the change.
  Run(300, {{0, 800}, {100, 1200}, {200, 0}});
  const size_t change = static_cast<size_t>((100'000 + kLatencyUs) * kRate / 1'000'000);
  // Run lengths of equal sign around the change are those of 800 Hz (30) and 1200 Hz (20),
  // never a fragment longer than the longer half-wave.
  size_t run = 1;
  for (size_t i = change - 200; i < change + 200; ++i) {
    if ((samples[i] > 0) == (samples[i + 1] > 0)) {
      ++run;
      EXPECT_LE(run, 30u) << i;
    } else {
      run = 1;
    }
    EXPECT_EQ(std::abs(int{samples[i]}), ToneGenerator::kAmplitude) << i;  // no fade
  }
}

TEST_F(ToneTest, LateFirstBufferStillGivesTheFullTone) {
  // The device was closed; it reopens and asks for its first buffer 30 ms after the tone began.
  gen.Push(clock_us, 750);
  gen.Push(clock_us + 100'000, 0);
  clock_us += 30'000;
  for (int i = 0; i < 20; ++i) {
    std::vector<int16_t> buf(kBuffer);
    gen.Fill(buf.data(), kBuffer, clock_us + i * int64_t{kBuffer} * 1'000'000 / kRate);
    samples.insert(samples.end(), buf.begin(), buf.end());
  }
  const auto [first, last] = SoundingSpan();
  EXPECT_EQ(first, 0u);
  EXPECT_NEAR((last - first + 1) * 1000.0 / kRate, 101.5, 0.2);
}

TEST_F(ToneTest, JitteryBuffersKeepLengthsWithinAMillisecond) {
  // A device whose callbacks come up to 4 ms early or late still places changes by their stamps.
  const int64_t step = int64_t{kBuffer} * 1'000'000 / kRate;
  gen.Push(clock_us + 5'000, 600);
  gen.Push(clock_us + 55'000, 0);
  for (int i = 0; i < 40; ++i) {
    const int64_t jitter = (i % 3 - 1) * 4'000;
    std::vector<int16_t> buf(kBuffer);
    gen.Fill(buf.data(), kBuffer, clock_us + i * step + jitter);
    samples.insert(samples.end(), buf.begin(), buf.end());
  }
  const auto [first, last] = SoundingSpan();
  EXPECT_NEAR((last - first + 1) * 1000.0 / kRate, 51.5, 1.0);
}

TEST_F(ToneTest, DrainedOnceTheLastChangeAndItsFadeAreInABuffer) {
  // What the program waits for before it ends: a tone's end lands a latency after its stamp,
  // and the fade after it must be in a buffer too.
  const int64_t step = int64_t{kBuffer} * 1'000'000 / kRate;
  EXPECT_TRUE(gen.Drained());  // nothing asked for
  gen.Push(clock_us, 500);
  EXPECT_FALSE(gen.Drained());
  std::vector<int16_t> buf(kBuffer);
  gen.Fill(buf.data(), kBuffer, clock_us);
  gen.Fill(buf.data(), kBuffer, clock_us + step);
  EXPECT_TRUE(gen.Drained());  // a tone left sounding: no wait would end it
  gen.Push(clock_us + 101'000, 0);
  // The end falls at sample (101 + 15 ms) * 48 = 5568, late in the eleventh buffer; its fade
  // ends 72 samples later, in the twelfth.
  int buffers = 2;
  while (!gen.Drained() && buffers < 30) {
    gen.Fill(buf.data(), kBuffer, clock_us + buffers * step);
    ++buffers;
  }
  EXPECT_EQ(buffers, 12);
}

}  // namespace
}  // namespace zm
