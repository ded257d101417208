#pragma once

// The speaker on an SDL sound device. Sound is brought up only when the program next waits
// (after the display's first picture, or after a tone asked for it), and shut down again after
// a second of silence, so an idle game keeps no audio thread awake, not even the sound
// system's own; the next tone brings it back up.

#include <cstdint>
#include <memory>

namespace zm {

class ToneGenerator;

class SdlSpeaker {
 public:
  SdlSpeaker();
  ~SdlSpeaker();

  // Asks for the device at the next Update: on a machine without sound the one line on
  // stderr that says so comes at once, not with the first tone.
  void OpenSoon();
  // Starts a tone of `hz`, or silence for 0, from `at_us` on the clock of NowUs (the program's
  // own time, which may lag the real one by a few ms; see the backend's delays). When the device
  // is shut it opens at the next Update, and the tone still starts at its time stamp.
  void Tone(uint32_t hz, int64_t at_us);
  // Muted, the speaker plays silence in place of its tones but otherwise behaves the same:
  // the device opens and closes as before and nothing waits any shorter.
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  // Opens the device if asked to, or shuts it down once it has been silent long enough. On
  // failure the game goes on silently; one line on stderr says why.
  void Update();
  // When Update next has something to do (SDL ticks in ms), or UINT64_MAX.
  uint64_t IdleDeadlineMs() const;
  // Lets what is queued play out, for half a second at most (a device that a loaded machine
  // has left behind), then shuts the device down.
  void Finish();
  void Close();

 private:
  void Open();
  bool OpenDevice();
  uint32_t Heard(uint32_t hz) const { return muted_ ? 0 : hz; }

  uint32_t device_ = 0;
  bool wanted_ = false;  // open at the next Update
  bool broken_ = false;  // no device could be opened: stay silent, stop trying
  uint32_t hz_ = 0;      // the tone asked for, heard or not
  bool muted_ = false;
  uint64_t silent_since_ms_ = 0;
  std::unique_ptr<ToneGenerator> generator_;
};

// Microseconds on the clock the speaker stamps its changes with.
int64_t NowUs();

// The most a tone change may be stamped before the moment it is made and still land exactly:
// how far the program's clock may fall behind NowUs.
inline constexpr int64_t kMaxLagUs = 40'000;

}  // namespace zm
