#pragma once

// The backend for the web page: the 640 x 350 screen drawn on the page's canvas by our own
// scaler, the keyboard by key position through html5.h, the speaker as WebAudio tones the page
// schedules, and the blocking waits of the program turned into promises by Asyncify. The page
// that hosts it (web/index.html) supplies the canvas and the sound through the module object.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "host/palette.h"
#include "host/presenter.h"
#include "host/web/announce.h"
#include "platform/backend.h"

namespace zm {

struct WebOptions {
  std::optional<uint64_t> seed;  // for the random numbers instead of the clock
  std::vector<KeyCode> keys;     // handed out before any real key, as the runner's --keys
  PaletteName palette = PaletteName::kOriginal;  // the colours the canvas shows
  Announcer* announcer = nullptr;                // told of every key read, if any
  // The player asked for less motion: the title's growing circles are skipped, its last
  // frame of them shown at once.
  bool calm_title = false;
};

class WebBackend : public Backend, Presenter::Output {
 public:
  explicit WebBackend(WebOptions options);

  int OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Screen& screen) override;
  bool KeyWaiting() override;
  KeyCode ReadKey() override;
  void SleepMs(uint32_t ms, bool after_present) override;
  void Speaker(uint32_t hz) override;
  uint64_t ClockSeed() override;
  void WriteConsoleLine(std::string_view cp866) override;
  std::string ReadConsoleLine() override;
  [[noreturn]] void Exit(int code) override;

  // A key press, as TranslatePageKey gave it; true when the page should not act on it too.
  bool OnKey(KeyCode key);
  // A press of the pointer at (x, y) in the canvas's pixels.
  void OnPointer(double x, double y);
  // The canvas changed size (or was cleared): paint all of it again.
  void Repaint() { presenter_.Repaint(true); }
  // Shows `screen` on the canvas now, outside the program's waits (the program has ended).
  void ShowAtOnce(const Screen& screen) { presenter_.Show(screen); }
  // The player takes over: the keys of the address that are left are dropped.
  void EndScript() { script_.clear(); }

 private:
  // performance.now() less the time the page has been hidden or frozen: the program's time
  // stands still while nobody sees the page, and goes on at its own pace after.
  double ClockNow() const;
  // The program's clock: ClockNow() less how late the browser's timers have woken the
  // program since it last read a key (a little at most), so delays and the tones they time
  // last exactly what the program asked.
  double ProgramNow() const;

  // Presenter::Output
  uint64_t Now() override { return static_cast<uint64_t>(ProgramNow()); }
  void PaceUntil(uint64_t ms) override { WaitUntil(ms); }
  void Size(int& w, int& h) override;
  void Copy(const Scaler& picture, Damage damage) override;

  // Sleeps until `ms` on the program's clock; the page runs its events meanwhile.
  void WaitUntil(uint64_t ms);

  WebOptions options_;
  bool open_ = false;
  Presenter presenter_{*this};
  std::deque<KeyCode> script_;  // the keys of the address, unbounded like the runner's
  bool calm_title_;             // until the circles are over
  std::deque<KeyCode> keys_;    // real keys, as many as the old keyboard buffer held
  double lag_ms_ = 0;           // performance.now() - ProgramNow()
  double last_yield_ms_ = 0;    // when the page last had the chance to run its events
  std::vector<uint8_t> rgba_;   // the damaged part in the canvas's byte order
};

}  // namespace zm
