#pragma once

// What every display does with the screens the program shows: at most one picture per frame of
// a 60 Hz display, the last screen kept so a resized or uncovered display can be repainted at
// once, and only the part that changed scaled and copied. A backend supplies the clock, the
// pause, the display's size and the copy; no window system here.

#include <cstdint>

#include "host/scaler.h"
#include "platform/screen.h"

namespace zm {

class Presenter {
 public:
  // The display side, supplied by a backend.
  class Output {
   public:
    virtual ~Output() = default;
    // Milliseconds on the clock the backend's waits count on.
    virtual uint64_t Now() = 0;
    // Holds back a present until `ms` on that clock.
    virtual void PaceUntil(uint64_t ms) = 0;
    // The display's size in pixels now; 0 x 0 when there is nothing to paint on.
    virtual void Size(int& w, int& h) = 0;
    // Memory of w x h words that the display shows from by itself, for the scaler to draw the
    // picture in, or null (the scaler keeps its own). It must stay until Size gives another
    // size or Canvas another pointer.
    virtual uint32_t* Canvas(int /*w*/, int /*h*/) { return nullptr; }
    // Puts the part `damage` of `picture` (Width() x Height(), the size Size gave) on the
    // display.
    virtual void Copy(const Scaler& picture, Damage damage) = 0;
  };

  // Presents closer together than this would never be seen; waiting instead also paces the
  // title animation, which draws as fast as it can.
  static constexpr uint64_t kFrameMs = 16;

  explicit Presenter(Output& output) : output_(output) {}

  // The backend's Present: waits out the rest of the frame, then shows `screen`.
  void Present(const Screen& screen);
  // Shows `screen` at once, unpaced: for a caller outside the program's waits.
  void Show(const Screen& screen) { Update(false, &screen); }
  // Shows the last screen again: all of it when `whole` (the display was uncovered), and all
  // of it anyway when the display's size changed.
  void Repaint(bool whole) { Update(whole, nullptr); }

  // Where a delay starting now counts from: the moment the last present began when the delay
  // comes straight after it (the seam's `after_present`), so the time spent scaling the
  // picture does not lengthen the tone that sounds during the delay; now otherwise.
  uint64_t DelayStart(bool after_present) {
    return after_present && have_shown_ ? present_began_ms_ : output_.Now();
  }

  // The scaler, which keeps the last screen; a backend may size it ahead of the first present.
  Scaler& Picture() { return scaler_; }

 private:
  void Update(bool whole, const Screen* screen);

  Output& output_;
  Scaler scaler_;
  bool have_shown_ = false;
  uint64_t last_frame_ms_ = 0;
  uint64_t present_began_ms_ = 0;
};

}  // namespace zm
