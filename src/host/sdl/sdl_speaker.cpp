#include "host/sdl/sdl_speaker.h"

#include <SDL.h>

#include <cstdio>

#include "host/sdl/tone_generator.h"

namespace zm {

namespace {

constexpr int kRate = 48000;
// Small buffers keep the delay from a tone's start to the ear short. A whole number of
// milliseconds (10), so that a driver pacing itself by a millisecond timer (SDL's disk writer)
// keeps the true rate instead of running ahead and stretching the tones it records.
constexpr int kBufferSamples = 480;
// A change is placed one buffer plus a margin after its time stamp (50 ms); the device's own
// buffering comes on top. The margin covers the audio thread's jitter and the most the
// program's clock may lag the real one (kMaxLagUs), so a change stamped in the past still
// reaches its buffer in time.
constexpr int64_t kLatencyUs = int64_t{kBufferSamples} * 1'000'000 / kRate + kMaxLagUs;
constexpr uint64_t kIdleCloseMs = 1000;
// Enough for a change made just before the end to reach a buffer: the latency, a buffer, and
// room for a device that a loaded machine has left behind. A drained queue ends it sooner.
constexpr uint64_t kFinishMs = 500;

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

void SdlSpeaker::OpenSoon() {
  if (device_ == 0 && !broken_) wanted_ = true;
}

void SdlSpeaker::Tone(uint32_t hz, int64_t at) {
  if (broken_ || hz == hz_) return;
  hz_ = hz;
  if (hz == 0) silent_since_ms_ = SDL_GetTicks64();
  if (device_ == 0 && !wanted_) {
    if (hz == 0) return;
    // Shut for idleness: the next Update opens it and lets it run only then, with this change
    // already queued, so its first buffer knows when the tone began.
    wanted_ = true;
  }
  generator_->Push(at, Heard(hz));
}

void SdlSpeaker::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  // A tone sounding now stops or comes back at once, for the rest of its length.
  if ((device_ != 0 || wanted_) && hz_ != 0) generator_->Push(NowUs(), Heard(hz_));
}

void SdlSpeaker::Update() {
  if (wanted_) {
    Open();
  } else if (SDL_GetTicks64() >= IdleDeadlineMs()) {
    Close();
  }
}

uint64_t SdlSpeaker::IdleDeadlineMs() const {
  if (wanted_) return 0;
  if (device_ == 0 || hz_ != 0) return UINT64_MAX;
  return silent_since_ms_ + kIdleCloseMs;
}

void SdlSpeaker::Open() {
  wanted_ = false;
  if (device_ != 0 || broken_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "zemmat: no sound (%s)\n", SDL_GetError());
    broken_ = true;
  } else if (!OpenDevice()) {
    std::fprintf(stderr, "zemmat: no sound (%s)\n", SDL_GetError());
    // A driver that failed may still keep a thread of its own (ALSA's hot-plug watch wakes
    // ten times a second); only shutting the subsystem down ends it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    broken_ = true;
  }
  if (broken_) {
    hz_ = 0;
    generator_->Reset();
    return;
  }
  if (hz_ == 0) silent_since_ms_ = SDL_GetTicks64();
  SDL_PauseAudioDevice(device_, 0);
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

void SdlSpeaker::Finish() {
  // Changes reach the samples a latency after they were made, and the end of the last tone is
  // still on its way when the program ends right after it.
  const uint64_t give_up = SDL_GetTicks64() + kFinishMs;
  while (device_ != 0 && !generator_->Drained() && SDL_GetTicks64() < give_up) SDL_Delay(1);
  Close();
}

void SdlSpeaker::Close() {
  wanted_ = false;
  if (device_ != 0) {
    // Joins the audio thread (after SDL lets the buffers already written play), so Reset below
    // races with nothing.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // and the sound system's own threads with it
    device_ = 0;
  }
  hz_ = 0;
  generator_->Reset();
}

}  // namespace zm
