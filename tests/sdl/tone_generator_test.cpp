// The SDL backend's tone maker, which needs neither a window nor a sound device.
#include "host/sdl/tone_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zm {
namespace {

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

TEST_F(ToneTest, DeviceFallingBehindDuringAJingleKeepsItsLengths) {
  // A device that asks for each buffer 2 ms later than its pace (SDL's disk writer on a loaded
  // machine): the latency grows past the slack in the middle of the jingle, and the mapping may
  // only be pulled back in the silence after it, or a tone would lose the difference.
  const int64_t step = int64_t{kBuffer} * 1'000'000 / kRate;
  gen.Push(clock_us, 500);
  gen.Push(clock_us + 100'000, 750);
  gen.Push(clock_us + 200'000, 1000);
  gen.Push(clock_us + 300'000, 0);
  for (int i = 0; i < 60; ++i) {
    std::vector<int16_t> buf(kBuffer);
    gen.Fill(buf.data(), kBuffer, clock_us + i * (step + 2'000));
    samples.insert(samples.end(), buf.begin(), buf.end());
  }
  const auto [first, last] = SoundingSpan();
  EXPECT_NEAR((last - first + 1) * 1000.0 / kRate, 301.5, 0.2);
  // Each frequency sounds its 100 ms: half periods of 48, 32 and 24 samples.
  std::vector<size_t> halves;
  for (size_t i = first, run = 1; i < last; ++i, ++run) {
    if ((samples[i] > 0) != (samples[i + 1] > 0)) {
      halves.push_back(run);
      run = 0;
    }
  }
  for (size_t half : {48u, 32u, 24u}) {
    const auto n = std::count(halves.begin(), halves.end(), half);
    EXPECT_NEAR(n * half * 1000.0 / kRate, 100.0, 1.0) << half;
  }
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
