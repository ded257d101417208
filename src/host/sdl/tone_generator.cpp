#include "host/sdl/tone_generator.h"

#include <algorithm>

namespace zm {

namespace {
constexpr int64_t kMicro = 1'000'000;
constexpr int64_t kRampUs = 1'500;
// How far the clock mapping may drift towards more latency (a stalled device, a slow first
// buffer) before it is pulled back: in silence, where the pull cannot be heard, and inside a
// tone only when far off, since it moves the tone's end and so changes its length.
constexpr int64_t kSlackUs = 40'000;
constexpr int64_t kToneSlackUs = 400'000;
}  // namespace

ToneGenerator::ToneGenerator(int rate, int64_t latency_us)
    : rate_(rate),
      latency_us_(latency_us),
      ramp_samples_(static_cast<int>(std::max<int64_t>(1, rate * kRampUs / kMicro))) {}

bool ToneGenerator::Push(int64_t at_us, uint32_t hz) {
  const uint32_t head = head_.load(std::memory_order_relaxed);
  if (head - tail_.load(std::memory_order_acquire) >= kCapacity) return false;
  queue_[head % kCapacity] = {at_us, hz};
  head_.store(head + 1, std::memory_order_release);
  last_hz_ = hz;
  return true;
}

bool ToneGenerator::Drained() const {
  if (tail_.load(std::memory_order_acquire) != head_.load(std::memory_order_relaxed)) return false;
  // The Fill that emptied the queue stored faded_ before that tail, and any later Fill also ran
  // with every change applied, so what is read here describes the wave after the last change.
  return last_hz_ != 0 || faded_.load(std::memory_order_relaxed);
}

void ToneGenerator::Reset() {
  head_.store(0);
  tail_.store(0);
  faded_.store(true);
  last_hz_ = 0;
  anchored_ = false;
  position_ = 0;
  phase_ = 0;
  step_ = 0;
  on_ = false;
  gain_ = 0;
}

int64_t ToneGenerator::SampleAt(int64_t at_us) const {
  const int64_t since = at_us - anchor_us_;
  // Floor division, so changes before the anchor land before sample 0.
  const int64_t scaled = since * rate_;
  return scaled >= 0 ? scaled / kMicro : -((-scaled + kMicro - 1) / kMicro);
}

// Maps time to samples so that the buffer asked for now starts `latency_us_` after the
// present moment: a change stamped now then lands a latency later, in some buffer still to
// come. When a freshly opened device asks for its first buffer later than that, the mapping
// moves back (by at most the slack) so that the tone that waited for it starts at sample 0
// with its full length rather than losing its beginning.
void ToneGenerator::Anchor(int64_t now_us) {
  anchor_us_ = now_us - latency_us_ - position_ * kMicro / rate_;
  if (!anchored_) {
    const uint32_t tail = tail_.load(std::memory_order_relaxed);
    if (head_.load(std::memory_order_acquire) != tail) {
      const int64_t first = queue_[tail % kCapacity].at_us;
      anchor_us_ = std::min(anchor_us_, std::max(first, anchor_us_ - kSlackUs));
    }
  }
  anchored_ = true;
}

void ToneGenerator::Fill(int16_t* out, int n, int64_t now_us) {
  if (!anchored_) {
    Anchor(now_us);
  } else {
    // How far ahead of this buffer's start the program's clock runs: at least one buffer is
    // needed so that every change reaches its buffer in time; much more is needless delay.
    const int64_t lead = now_us - anchor_us_ - position_ * kMicro / rate_;
    const int64_t buffer_us = int64_t{n} * kMicro / rate_;
    const bool silent = !on_ && gain_ == 0;
    if (lead < buffer_us || lead > latency_us_ + (silent ? kSlackUs : kToneSlackUs)) {
      Anchor(now_us);
    }
  }

  const uint32_t head = head_.load(std::memory_order_acquire);
  uint32_t tail = tail_.load(std::memory_order_relaxed);
  for (int i = 0; i < n; ++i) {
    while (tail != head && SampleAt(queue_[tail % kCapacity].at_us) <= position_ + i) {
      const Change& c = queue_[tail % kCapacity];
      on_ = c.hz != 0;
      // Only the step changes, never the phase: the wave runs on without a jump.
      if (on_) step_ = static_cast<uint32_t>((uint64_t{c.hz} << 32) / static_cast<uint64_t>(rate_));
      ++tail;
    }
    gain_ = std::clamp(gain_ + (on_ ? 1 : -1), 0, ramp_samples_);
    if (gain_ == 0) {
      out[i] = 0;
      continue;
    }
    const int level = (phase_ < 0x80000000u) ? kAmplitude : -kAmplitude;
    out[i] = static_cast<int16_t>(level * gain_ / ramp_samples_);
    phase_ += step_;
  }
  faded_.store(gain_ == 0, std::memory_order_relaxed);
  tail_.store(tail, std::memory_order_release);
  position_ += n;
}

}  // namespace zm
