#pragma once

// The PC speaker as samples: a square wave whose frequency changes at the moments the program
// asked for, not at the next buffer, so tone lengths follow the program's delays. The program's
// thread hands over time-stamped changes through a small lock-free queue; the audio thread
// places each change at the sample that lies a fixed latency after its time stamp.
// No SDL here: the tests drive it with made-up times.

#include <array>
#include <atomic>
#include <cstdint>

namespace zm {

class ToneGenerator {
 public:
  static constexpr int16_t kAmplitude = 8192;  // a quarter of full scale
  static constexpr int kCapacity = 256;        // changes in flight; far more than ever queue

  // `rate` samples per second; a change applies `latency_us` after its time stamp.
  ToneGenerator(int rate, int64_t latency_us);

  // Program thread: from `at_us` on, sound `hz` (0 = silence). False if the queue was full.
  bool Push(int64_t at_us, uint32_t hz);

  // Audio thread: the next `n` samples, for a buffer requested at `now_us` (same clock as
  // Push). Nothing else may run Fill at the same time.
  void Fill(int16_t* out, int n, int64_t now_us);

  // Program thread: true once every change pushed so far has been placed in a buffer and the
  // wave has faded out, or the last change was a tone (it sounds on, whatever one waits for).
  bool Drained() const;

  // Forgets the queue, the clock mapping and the tone. Only while no Fill can run (device closed).
  void Reset();

 private:
  struct Change {
    int64_t at_us;
    uint32_t hz;
  };
  // Sample number (since the last anchoring) at which a change stamped `at_us` applies.
  int64_t SampleAt(int64_t at_us) const;
  void Anchor(int64_t now_us);

  const int rate_;
  const int64_t latency_us_;
  const int ramp_samples_;

  std::array<Change, kCapacity> queue_{};
  std::atomic<uint32_t> head_{0};  // written by Push only
  std::atomic<uint32_t> tail_{0};  // written by Fill only
  std::atomic<bool> faded_{true};  // by Fill, before tail_: silent at the end of its buffer
  uint32_t last_hz_ = 0;           // the last change pushed; program thread

  // Audio thread state.
  bool anchored_ = false;
  int64_t anchor_us_ = 0;  // the time that maps to sample 0
  int64_t position_ = 0;   // samples produced since anchoring
  uint32_t phase_ = 0;     // of the square wave, a full turn is 2^32
  uint32_t step_ = 0;      // phase advance per sample
  bool on_ = false;        // the tone is wanted
  int gain_ = 0;           // 0..ramp_samples_: the short fade in and out that avoids clicks
};

}  // namespace zm
