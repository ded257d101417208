#pragma once

// The speaker on an SDL sound device. The device is opened when the display opens and closed
// again after a second of silence, so an idle game keeps no audio thread awake; the next tone
// reopens it.

#include <cstdint>
#include <memory>

namespace zm {

class ToneGenerator;

class SdlSpeaker {
 public:
  SdlSpeaker();
  ~SdlSpeaker();

  // Opens the device. On failure the game goes on silently; one line on stderr says why.
  void Open();
  // Starts a tone of `hz`, or silence for 0, time-stamped now.
  void Tone(uint32_t hz);
  // Muted, the speaker plays silence in place of its tones but otherwise behaves the same:
  // the device opens and closes as before and nothing waits any shorter.
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  // When the device may next be closed for idleness (SDL ticks in ms), or UINT64_MAX.
  uint64_t IdleDeadlineMs() const;
  // Closes the device if it has been silent long enough.
  void CloseIfIdle();
  void Close();

 private:
  bool OpenDevice();
  uint32_t Heard(uint32_t hz) const { return muted_ ? 0 : hz; }

  uint32_t device_ = 0;
  bool broken_ = false;  // no device could be opened: stay silent, stop trying
  uint32_t hz_ = 0;      // the tone asked for, heard or not
  bool muted_ = false;
  uint64_t silent_since_ms_ = 0;
  std::unique_ptr<ToneGenerator> generator_;
};

// Microseconds on the clock the speaker stamps its changes with.
int64_t NowUs();

}  // namespace zm
