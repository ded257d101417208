#include "draw/draw.h"
#include "platform/system.h"

namespace zm {

namespace {

// A blocking run of tones, each `ms` long, with no gaps, then silence.
template <std::size_t N>
void PlayTones(const uint32_t (&hz)[N], uint32_t ms) {
  for (const uint32_t f : hz) {
    Sound(f);
    Delay(ms);
  }
  NoSound();
}

}  // namespace

void RisingJingle() {
  static constexpr uint32_t kTones[] = {500, 750, 1000};
  PlayTones(kTones, 100);
}

void TrillJingle() {
  static constexpr uint32_t kTones[] = {800, 1200, 800, 1200};
  PlayTones(kTones, 100);
}

void Beep(uint32_t hz) {
  const uint32_t tone[] = {hz};
  PlayTones(tone, 50);
}

}  // namespace zm
