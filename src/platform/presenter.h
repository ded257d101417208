#pragma once

// What every display does with the screens the program shows: at most one picture per frame of
// a 60 Hz display, the last screen kept so a resized or uncovered display can be repainted at
// once, and only the part that changed scaled and copied. A backend supplies the clock, the
// wait and the copy; no window system here.

#include <cstdint>

#include "platform/scaler.h"
#include "platform/screen.h"

namespace zm {

class Presenter {
 public:
  // The display side, supplied by a backend.
  class Output {
   public:
    virtual ~Output() = default;
    // Milliseconds on the clock the backend's NowMs uses.
    virtual uint64_t Now() = 0;
    // Waits until `ms` on that clock, handling the display's events meanwhile.
    virtual void WaitUntil(uint64_t ms) = 0;
    // The display's size in pixels; false when there is nothing to paint on.
    virtual bool Size(int& w, int& h) = 0;
    // Puts the part `damage` of `picture` (Width() x Height(), the display's size) on the
    // display.
    virtual void Copy(const Scaler& picture, Damage damage) = 0;
  };

  // Presents closer together than this would never be seen; waiting instead also paces the
  // title animation, which draws as fast as it can.
  static constexpr uint64_t kFrameMs = 16;

  explicit Presenter(Output& output) : output_(output) {}

  // The backend's Present: waits out the rest of the frame, keeps `screen` and shows it.
  void Present(const Screen& screen);
  // Shows the kept screen again: all of it when `whole` (the display was uncovered), and all of
  // it anyway when the display's size changed.
  void Repaint(bool whole);

  // Where a delay starting now counts from. A delay right after a present counts from the
  // moment the present began, so the time spent scaling the picture does not lengthen the tone
  // that sounds during the delay.
  uint64_t DelayStart();
  // Any other call of the program between a present and a delay: the delay counts from its own
  // start then.
  void Interrupt() { present_began_ms_ = 0; }

 private:
  Output& output_;
  Screen shown_{};
  bool have_shown_ = false;
  Scaler scaler_;
  uint64_t last_present_ms_ = 0;
  uint64_t present_began_ms_ = 0;  // 0: no present since the program's last other call
};

}  // namespace zm
