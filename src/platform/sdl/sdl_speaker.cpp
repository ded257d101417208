#include "platform/sdl/sdl_speaker.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/tone_generator.h"

namespace zm {

namespace {

constexpr int kRate = 48000;
// Small buffers keep the delay from a tone's start to the ear short.
constexpr int kBufferSamples = 512;
// A change is placed one buffer plus a margin for the audio thread's jitter after its time
// stamp (about 16 ms); the device's own buffering comes on top.
constexpr int64_t kLatencyUs = int64_t{kBufferSamples} * 1'000'000 / kRate + 5'000;
constexpr uint64_t kIdleCloseMs = 1000;

void Callback(void* user, Uint8* stream, int len) {
  static_cast<ToneGenerator*>(user)->Fill(reinterpret_cast<int16_t*>(stream),
                                          len / static_cast<int>(sizeof(int16_t)), NowUs());
}

}  // namespace

int64_t NowUs() {
  const uint64_t count = SDL_GetPerformanceCounter();
  const uint64_t freq = SDL_GetPerformanceFrequency();
  // Split so that a large counter cannot overflow when scaled.
  return static_cast<int64_t>(count / freq * 1'000'000 + count % freq * 1'000'000 / freq);
}

SdlSpeaker::SdlSpeaker() : generator_(std::make_unique<ToneGenerator>(kRate, kLatencyUs)) {}

SdlSpeaker::~SdlSpeaker() { Close(); }

void SdlSpeaker::Open() {
  if (device_ != 0 || broken_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenDevice()) {
    std::fprintf(stderr, "zemmat: no sound (%s)\n", SDL_GetError());
    broken_ = true;
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
  silent_since_ms_ = SDL_GetTicks64();
}

bool SdlSpeaker::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = Callback;
  want.userdata = generator_.get();
  // No changes allowed: SDL converts to whatever the device takes, so Fill's format is fixed.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  return device_ != 0;  // opened paused
}

void SdlSpeaker::Tone(uint32_t hz) {
  if (broken_ || hz == hz_) return;
  const int64_t at = NowUs();  // before a reopen, so the tone keeps its full length
  hz_ = hz;
  if (hz == 0) silent_since_ms_ = SDL_GetTicks64();
  if (device_ != 0) {
    generator_->Push(at, Heard(hz));
    return;
  }
  if (hz == 0) return;
  // Closed for idleness: reopen, queue the tone, and only then let the device run, so its
  // first buffer already knows when the tone began.
  if (!OpenDevice()) {
    std::fprintf(stderr, "zemmat: no sound (%s)\n", SDL_GetError());
    broken_ = true;
    return;
  }
  generator_->Push(at, Heard(hz));
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  // A tone sounding now stops or comes back at once, for the rest of its length.
  if (device_ != 0 && hz_ != 0) generator_->Push(NowUs(), Heard(hz_));
}

uint64_t SdlSpeaker::IdleDeadlineMs() const {
  if (device_ == 0 || hz_ != 0) return UINT64_MAX;
  return silent_since_ms_ + kIdleCloseMs;
}

void SdlSpeaker::CloseIfIdle() {
  if (SDL_GetTicks64() >= IdleDeadlineMs()) Close();
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // joins the audio thread, so Reset below races with nothing
  device_ = 0;
  hz_ = 0;
  generator_->Reset();
}

}  // namespace zm
